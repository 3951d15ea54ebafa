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

// SubRip and WebVTT, read by hand the way their users write them.
#include <cstdio>

constexpr long long largest_cue_time_by_hand = 2147483647;  // what a 32-bit millisecond count holds

struct HandCueTime {
    long long value;
    int hour_digits;  // 0: WebVTT minutes and seconds only
    char separator;
    std::size_t length;
};

inline std::size_t digit_run(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end - at;
}

inline long long digits_value(const std::string& text, std::size_t at, std::size_t count) {
    long long value = 0;
    for (std::size_t i = 0; i < count; ++i) value = value * 10 + (text[at + i] - '0');
    return value;
}

// SubRip: h:m:s with hours of 1 to 9 digits, minutes and seconds of one or two,
// then ',' or '.' and 1 to 3 digits counting milliseconds, or nothing.
// WebVTT: mm:ss.ttt or hh:mm:ss.ttt, hours of 2 to 9 digits.
inline bool hand_cue_time(const std::string& text, std::size_t at, bool webvtt, HandCueTime& time) {
    std::size_t start = at;
    std::size_t parts[3], lengths[3];
    int count = 0;
    for (;;) {
        std::size_t run = digit_run(text, at);
        if (run == 0) return false;
        parts[count] = at;
        lengths[count++] = run;
        at += run;
        if (count == 3 || at >= text.size() || text[at] != ':') break;
        ++at;
    }
    if (count < 2 || (count == 2 && !webvtt)) return false;
    char separator = at < text.size() ? text[at] : ' ';
    std::size_t fraction = 0;
    if (separator == '.' || (separator == ',' && !webvtt)) fraction = digit_run(text, at + 1);
    if (webvtt ? fraction != 3 : fraction > 3) return false;
    if (fraction == 0) separator = ',';
    std::size_t end = fraction == 0 ? at : at + 1 + fraction;
    if (end < text.size() && std::string("0123456789:.,").find(text[end]) != std::string::npos) return false;
    std::size_t hours = count == 3 ? lengths[0] : 0, m = count == 3 ? 1 : 0;
    if (count == 3 && (hours > 9 || hours < (webvtt ? 2u : 1u))) return false;
    std::size_t shortest = webvtt ? 2 : 1;
    if (lengths[m] < shortest || lengths[m] > 2 || lengths[m + 1] < shortest || lengths[m + 1] > 2) return false;
    long long minutes = digits_value(text, parts[m], lengths[m]);
    long long seconds = digits_value(text, parts[m + 1], lengths[m + 1]);
    if (minutes > 59 || seconds > 59) return false;
    long long value = (count == 3 ? digits_value(text, parts[0], lengths[0]) * 3600000 : 0) + minutes * 60000 +
                      seconds * 1000 + digits_value(text, at + 1, fraction);
    if (value > largest_cue_time_by_hand) return false;
    time = HandCueTime{value, static_cast<int>(hours), separator, end - start};
    return true;
}

inline std::string shown_cue_time(const HandCueTime& time, long long value, bool webvtt) {
    char rest[16];
    long long hours = value / 3600000, minutes = value / 60000 % 60, seconds = value / 1000 % 60, ms = value % 1000;
    std::snprintf(rest, sizeof rest, "%02lld:%02lld%c%03lld", minutes, seconds, time.separator, ms);
    if (webvtt && time.hour_digits == 0 && hours == 0) return rest;
    std::string hour_text = std::to_string(hours);
    std::size_t width = time.hour_digits > 0 ? static_cast<std::size_t>(time.hour_digits) : 2;
    if (hour_text.size() < width) hour_text.insert(0, width - hour_text.size(), '0');
    return hour_text + ":" + rest;
}

inline long long moved_cue_value(long long value, long shift) {
    long long moved = value + shift;
    return moved < 0 ? 0 : moved > largest_cue_time_by_hand ? largest_cue_time_by_hand : moved;
}

// A timing line "start --> end rest" with both times moved; false when the line is none.
inline bool moved_timing_line(const std::string& in, long shift, bool webvtt, std::string& moved) {
    std::size_t at = in.find_first_not_of(" \t");
    HandCueTime start, end;
    if (at == std::string::npos || !hand_cue_time(in, at, webvtt, start)) return false;
    std::size_t arrow = in.find_first_not_of(" \t", at + start.length);
    if (arrow == std::string::npos || in.compare(arrow, 3, "-->") != 0) {
        if (webvtt || arrow == std::string::npos || in.compare(arrow, 3, "- >") != 0) return false;
    }
    std::size_t end_at = in.find_first_not_of(" \t", arrow + 3);
    if (end_at == std::string::npos || !hand_cue_time(in, end_at, webvtt, end)) return false;
    std::size_t rest = end_at + end.length;
    if (rest < in.size() && in[rest] != ' ' && in[rest] != '\t') return false;
    moved = in.substr(0, at) + shown_cue_time(start, moved_cue_value(start.value, shift), webvtt) +
            in.substr(at + start.length, end_at - at - start.length) +
            shown_cue_time(end, moved_cue_value(end.value, shift), webvtt) + in.substr(rest);
    return true;
}

// A SubRip line as it must come out: a timing line moved, any other line as it was.
inline std::string subrip_line_out(const std::string& in, long shift) {
    std::string moved;
    return moved_timing_line(in, shift, false, moved) ? moved : in;
}

// WebVTT lines as they must come out, in order: after the first line, a timing
// line moves and the "<time>" stamps of its cue's text move with it.
struct WebvttReading {
    long shift;
    bool first = true;
    bool in_cue = false;
};

inline std::string webvtt_line_out(WebvttReading& reading, const std::string& in) {
    if (reading.first) {
        reading.first = false;
        return in;
    }
    std::string moved;
    if (moved_timing_line(in, reading.shift, true, moved)) {
        reading.in_cue = true;
        return moved;
    }
    if (in.empty() || in.find("-->") != std::string::npos) reading.in_cue = false;
    if (!reading.in_cue) return in;
    std::string out;
    std::size_t at = 0;
    for (std::size_t open; (open = in.find('<', at)) != std::string::npos; at = open + 1) {
        HandCueTime time;
        out += in.substr(at, open + 1 - at);
        if (hand_cue_time(in, open + 1, true, time) && open + 1 + time.length < in.size() &&
            in[open + 1 + time.length] == '>') {
            out += shown_cue_time(time, moved_cue_value(time.value, reading.shift), true);
            open += time.length;
        }
    }
    return out + in.substr(at);
}

// The line ends as simple_lines splits the text: "" for a last line without one.
inline std::vector<std::string> simple_line_ends(const std::string& bytes) {
    std::vector<std::string> ends;
    std::size_t i = 0, line_start = 0;
    for (; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r') continue;
        bool pair = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        ends.push_back(pair ? "\r\n" : bytes[i] == '\n' ? "\n" : "\r");
        i += pair;
        line_start = i + 1;
    }
    if (line_start < i) ends.push_back("");
    return ends;
}
