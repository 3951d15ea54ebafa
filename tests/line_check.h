#pragma once
// What a pass may do to the lines of a file: every input line comes out as it was
// or with its times moved, in order; only blank lines may go. The times are read
// here by hand, so the check does not lean on the program's own time code reader.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

struct LineMatch {
    std::size_t lost;     // the first input line lost or damaged; the input's size when none
    std::size_t matched;  // output lines matched; fewer than the output has means lines made up
    std::size_t moved;    // matched lines that differ from their input line
};

// Walks the input lines against the output lines; same_or_moved(in, out) tells whether
// out is the line in came out as. Stops at the first input line that is lost.
template <typename SameOrMoved>
LineMatch match_lines(const std::vector<std::string>& in, const std::vector<std::string>& out,
                      SameOrMoved same_or_moved) {
    LineMatch match{in.size(), 0, 0};
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (match.matched < out.size() && same_or_moved(in[i], out[match.matched])) {
            match.moved += in[i] != out[match.matched];
            ++match.matched;
        } else if (!in[i].empty()) {
            match.lost = i;
            break;
        }
    }
    return match;
}

inline bool all_lines_kept(const LineMatch& match, const std::vector<std::string>& in,
                           const std::vector<std::string>& out) {
    return match.lost == in.size() && match.matched == out.size();
}

// A time field as the renderers read it, all of its text: the ten-character form
// "h:mm:ss.tt" with any separators, or H:M:S.F with digits of any width, worth
// ((H * 60 + M) * 60 + S) seconds and F hundredths. Its milliseconds and hour digits;
// false when it is not one, or beyond 2^31 - 1 ms as the program's times are.
inline bool time_field_value(const std::string& field, long long& value, std::size_t& hour_digits) {
    const long long most = 2147483647;
    if (field.size() == 10) {
        const int positions[7] = {0, 2, 3, 5, 6, 8, 9};
        const long long weights[7] = {3600000, 600000, 60000, 10000, 1000, 100, 10};
        value = 0;
        bool digits = true;
        for (int i = 0; i < 7; ++i) {
            char digit = field[positions[i]];
            digits = digits && digit >= '0' && digit <= '9';
            value += weights[i] * (digit - '0');
        }
        hour_digits = 1;
        if (digits) return true;
    }
    const char separators[4] = {':', ':', '.', '\0'};
    const long long weights[4] = {3600000, 60000, 1000, 10};
    std::size_t at = 0;
    value = 0;
    for (int part = 0; part < 4; ++part) {
        std::size_t first = at;
        long long number = 0;
        while (at < field.size() && field[at] >= '0' && field[at] <= '9') {
            number = number * 10 + (field[at++] - '0');
            if (number > most) return false;
        }
        if (at == first) return false;
        if (part == 0) hour_digits = at;
        value += number * weights[part];
        if (separators[part] == '\0') break;
        if (at == field.size() || field[at] != separators[part]) return false;
        ++at;
    }
    return at == field.size() && value <= most;
}

// "h:mm:ss.cc" with the hours padded to hour_digits; the milliseconds digit dropped.
inline std::string time_field_text(long long value, std::size_t hour_digits) {
    std::string hours = std::to_string(value / 3600000);
    if (hours.size() < hour_digits) hours.insert(0, hour_digits - hours.size(), '0');
    char rest[16];
    std::snprintf(rest, sizeof rest, ":%02lld:%02lld.%02lld", value / 60000 % 60, value / 1000 % 60, value / 10 % 100);
    return hours + rest;
}

// A time moved by shift as a field with these hour digits shows it: kept within 0 and
// what the digits hold (9:59:59.99 for one, 99:59:59.99 for two, 2^31 - 1 ms at most).
inline std::string moved_time_field(long long time, long long shift, std::size_t hour_digits) {
    long long top = hour_digits == 1 ? 35999999 : hour_digits == 2 ? 359999999 : 2147483647;
    long long moved = time + shift;
    if (moved < 0) moved = 0;
    if (moved > top) moved = top;
    return time_field_text(moved, hour_digits);
}

// The Start (first to second comma) and End (second to third comma, or the end) of an
// SSA/ASS line, as where they begin and how long they are; false without two commas.
inline bool ssa_time_fields(const std::string& line, std::size_t& start, std::size_t& start_length,
                            std::size_t& end, std::size_t& end_length) {
    std::size_t first = line.find(',');
    if (first == std::string::npos) return false;
    std::size_t second = line.find(',', first + 1);
    if (second == std::string::npos) return false;
    std::size_t third = line.find(',', second + 1);
    if (third == std::string::npos) third = line.size();
    start = first + 1;
    start_length = second - start;
    end = second + 1;
    end_length = third - end;
    return true;
}

// An SSA/ASS line: the same, or the same with its two time fields moved and written
// back as h:mm:ss.cc with their own hour digits.
inline bool ssa_line_same_or_moved(const std::string& in, const std::string& out, long shift) {
    if (in == out) return true;
    std::size_t start, start_length, end, end_length;
    if (!ssa_time_fields(in, start, start_length, end, end_length)) return false;
    long long start_value, end_value;
    std::size_t start_digits, end_digits;
    if (!time_field_value(in.substr(start, start_length), start_value, start_digits) ||
        !time_field_value(in.substr(end, end_length), end_value, end_digits)) {
        return false;
    }
    std::string expected = in.substr(0, start) + moved_time_field(start_value, shift, start_digits) + "," +
                           moved_time_field(end_value, shift, end_digits) + in.substr(end + end_length);
    return out == expected;
}
