#pragma once
// What a pass may do to the lines of a file: every input line comes out as it was
// or with its times moved, in order; only blank lines may go. The times are read
// here by hand, so the check does not lean on the program's own time code reader.
#include <cstddef>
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

// The milliseconds of "h:mm:ss.tt" at text[at]; false where a digit is not one.
inline bool time_field_value(const std::string& text, std::size_t at, long& value) {
    const int positions[7] = {0, 2, 3, 5, 6, 8, 9};
    const long weights[7] = {3600000, 600000, 60000, 10000, 1000, 100, 10};
    value = 0;
    for (int i = 0; i < 7; ++i) {
        char digit = text[at + positions[i]];
        if (digit < '0' || digit > '9') return false;
        value += weights[i] * (digit - '0');
    }
    return true;
}

// A time moved by shift as a time code shows it: kept within 0:00:00.00 to 9:59:59.99,
// its milliseconds digit dropped.
inline long shown_moved_time(long time, long shift) {
    long moved = time + shift;
    if (moved < 0) moved = 0;
    if (moved > 35999999) moved = 35999999;
    return moved / 10 * 10;
}

// An SSA/ASS line: the same, or the same with the two times after its first comma moved.
inline bool ssa_line_same_or_moved(const std::string& in, const std::string& out, long shift) {
    if (in == out) return true;
    std::size_t comma = in.find(',');
    if (comma == std::string::npos || in.size() != out.size() || in.size() < comma + 22) return false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        bool in_times = (i > comma && i <= comma + 10) || (i > comma + 11 && i <= comma + 21);
        if (!in_times && in[i] != out[i]) return false;
    }
    long start, end, out_start, out_end;
    return time_field_value(in, comma + 1, start) && time_field_value(in, comma + 12, end) &&
           time_field_value(out, comma + 1, out_start) && time_field_value(out, comma + 12, out_end) &&
           out_start == shown_moved_time(start, shift) && out_end == shown_moved_time(end, shift);
}
