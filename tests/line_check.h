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
// ((H * 60 + M) * 60 + S) seconds and F hundredths; either with a '-' before it,
// below zero. Its milliseconds and hour digits; false when it is not one, or beyond
// 2^31 - 1 ms as the program's times are.
inline bool time_field_value(const std::string& field, long long& value, std::size_t& hour_digits) {
    const long long most = 2147483647;
    if (!field.empty() && field[0] == '-') {
        if (!time_field_value(field.substr(1), value, hour_digits) || field[1] == '-') return false;
        value = -value;
        return true;
    }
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

// Field number index of an SSA/ASS event line, from 0, as where it begins and how long
// it is: field 0 after the first ':' (when no comma comes before it) and blanks, field
// n after the nth comma, each up to the next comma or the end; false when there is none.
inline bool ssa_field(const std::string& line, int index, std::size_t& at, std::size_t& length) {
    std::size_t first_comma = line.find(',');
    if (index == 0) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon > first_comma) return false;
        at = line.find_first_not_of(" \t", colon + 1);
        if (at == std::string::npos) at = line.size();
    } else {
        std::size_t comma = first_comma;
        for (int i = 1; i < index && comma != std::string::npos; ++i) comma = line.find(',', comma + 1);
        if (comma == std::string::npos) return false;
        at = comma + 1;
    }
    std::size_t stop = line.find(',', at);
    length = (stop == std::string::npos ? line.size() : stop) - at;
    return true;
}

// Where Start and End are, as a Format line names them: {1, 2} without one.
struct HandFormat {
    int start = 1;
    int end = 2;
};

// "Format:" and names split at commas, blanks around them, any case; false when it
// is no Format line naming both Start and End.
inline bool hand_format(const std::string& line, HandFormat& format) {
    if (line.compare(0, 7, "Format:") != 0) return false;
    int start = -1, end = -1, index = 0;
    for (std::size_t at = 7;; ++index) {
        std::size_t stop = line.find(',', at);
        std::string name = line.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
        std::size_t first = name.find_first_not_of(" \t"), last = name.find_last_not_of(" \t");
        name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
        for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (name == "start" && start < 0) start = index;
        if (name == "end" && end < 0) end = index;
        if (stop == std::string::npos) break;
        at = stop + 1;
    }
    if (start < 0 || end < 0) return false;
    format = HandFormat{start, end};
    return true;
}

// The line as it goes out when both its fields hold times; false when they do not.
inline bool moved_event_line(const std::string& in, long shift, HandFormat format, std::string& expected) {
    std::size_t start, start_length, end, end_length;
    if (!ssa_field(in, format.start, start, start_length) || !ssa_field(in, format.end, end, end_length)) return false;
    long long start_value, end_value;
    std::size_t start_digits, end_digits;
    if (!time_field_value(in.substr(start, start_length), start_value, start_digits) ||
        !time_field_value(in.substr(end, end_length), end_value, end_digits)) {
        return false;
    }
    std::string start_text = moved_time_field(start_value, shift, start_digits);
    std::string end_text = moved_time_field(end_value, shift, end_digits);
    expected = start < end ? in.substr(0, start) + start_text + in.substr(start + start_length, end - start - start_length) +
                                             end_text + in.substr(end + end_length)
                                       : in.substr(0, end) + end_text + in.substr(end + end_length, start - end - end_length) +
                                             start_text + in.substr(start + start_length);
    return true;
}

// An SSA/ASS line: the same, or the same with its two time fields moved and written
// back as h:mm:ss.cc with their own hour digits.
inline bool ssa_line_same_or_moved(const std::string& in, const std::string& out, long shift,
                                   HandFormat format = HandFormat()) {
    std::string expected;
    return in == out || (moved_event_line(in, shift, format, expected) && out == expected);
}

// A whole script's lines in order: an events section's Format line tells where the
// times of the lines after it are, until another section starts.
struct ScriptReading {
    long shift;
    HandFormat format;
};

inline bool script_line_same_or_moved(ScriptReading& reading, const std::string& in, const std::string& out) {
    std::size_t first = in.find_first_not_of(" \t"), last = in.find_last_not_of(" \t");
    if (first != std::string::npos && in[first] == '[' && in[last] == ']') reading.format = HandFormat();
    std::string expected;
    if (moved_event_line(in, reading.shift, reading.format, expected)) return in == out || out == expected;
    // A Format line whose fields are not times: it names the places, or gives back the usual ones.
    if (!hand_format(in, reading.format) && in.compare(0, 7, "Format:") == 0) reading.format = HandFormat();
    return in == out;
}

// SubRip and WebVTT, read by hand the way their users write them.
#include <cstdio>

constexpr long long largest_cue_time_by_hand = 2147483647;  // what a 32-bit millisecond count holds

struct HandCueTime {
    long long value;
    int hour_digits;  // 0: minutes and seconds only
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
// then ',' or '.' and 1 to 3 digits counting milliseconds, or nothing; or m:s with
// the ',' or '.' and the digits; either with a '-' before it, below zero. Nothing
// of a time may follow it.
inline bool hand_subrip_time(const std::string& text, std::size_t at, HandCueTime& time) {
    std::size_t start = at;
    bool negative = at < text.size() && text[at] == '-';
    at += negative;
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
    if (count < 2) return false;
    char separator = at < text.size() ? text[at] : ' ';
    std::size_t fraction = separator == '.' || separator == ',' ? digit_run(text, at + 1) : 0;
    if (fraction > 3 || (count == 2 && fraction == 0)) return false;
    if (fraction == 0) separator = ',';
    std::size_t end = fraction == 0 ? at : at + 1 + fraction;
    if (end < text.size() && std::string("0123456789:.,").find(text[end]) != std::string::npos) return false;
    std::size_t hours = count == 3 ? lengths[0] : 0, m = count == 3 ? 1 : 0;
    if (hours > 9 || lengths[m] > 2 || lengths[m + 1] > 2) return false;
    long long minutes = digits_value(text, parts[m], lengths[m]);
    long long seconds = digits_value(text, parts[m + 1], lengths[m + 1]);
    if (minutes > 59 || seconds > 59) return false;
    long long value = (count == 3 ? digits_value(text, parts[0], lengths[0]) * 3600000 : 0) + minutes * 60000 +
                      seconds * 1000 + digits_value(text, at + 1, fraction);
    if (value > largest_cue_time_by_hand) return false;
    time = HandCueTime{negative ? -value : value, static_cast<int>(hours), separator, end - start};
    return true;
}

// WebVTT: 1 to 9 digits, ':', two digits, then, when the first run was not two digits
// below 60 or a ':' follows, ':' and two more digits; then '.' and three digits. Runs
// of digits are taken whole. Whatever follows is not the time's.
inline bool hand_webvtt_time(const std::string& text, std::size_t at, HandCueTime& time) {
    std::size_t start = at, first = digit_run(text, at);
    if (first == 0 || first > 9 || at + first >= text.size() || text[at + first] != ':') return false;
    long long first_value = 0;
    for (std::size_t i = 0; i < first; ++i) {
        first_value = first_value * 10 + (text[at + i] - '0');
        if (first_value > largest_cue_time_by_hand) return false;  // hours past any time
    }
    at += first + 1;
    if (digit_run(text, at) != 2) return false;
    long long second_value = digits_value(text, at, 2);
    at += 2;
    bool hours = first != 2 || first_value > 59 || (at < text.size() && text[at] == ':');
    long long value;
    if (hours) {
        if (at >= text.size() || text[at] != ':' || digit_run(text, at + 1) != 2) return false;
        long long seconds = digits_value(text, at + 1, 2);
        if (second_value > 59 || seconds > 59) return false;
        value = first_value * 3600000 + second_value * 60000 + seconds * 1000;
        at += 3;
    } else {
        if (second_value > 59) return false;
        value = first_value * 60000 + second_value * 1000;
    }
    if (at >= text.size() || text[at] != '.' || digit_run(text, at + 1) != 3) return false;
    value += digits_value(text, at + 1, 3);
    if (value > largest_cue_time_by_hand) return false;
    time = HandCueTime{value, hours ? static_cast<int>(first) : 0, '.', at + 4 - start};
    return true;
}

// The time, zero or more, as it was written: its separator, its hour digits or more
// (a time without them gains two from an hour on), two-digit minutes and seconds.
inline std::string shown_cue_time(const HandCueTime& time, long long value) {
    char rest[16];
    long long hours = value / 3600000, minutes = value / 60000 % 60, seconds = value / 1000 % 60, ms = value % 1000;
    std::snprintf(rest, sizeof rest, "%02lld:%02lld%c%03lld", minutes, seconds, time.separator, ms);
    if (time.hour_digits == 0 && hours == 0) return rest;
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
// SubRip: blanks are spaces and tabs, the arrow may be "- >", and the rest starts with a
// blank. WebVTT: form feeds are blanks too, and the rest is anything.
inline bool moved_timing_line(const std::string& in, long shift, bool webvtt, std::string& moved) {
    const char* blanks = webvtt ? " \t\f" : " \t";
    auto read_time = [webvtt](const std::string& text, std::size_t at, HandCueTime& time) {
        return webvtt ? hand_webvtt_time(text, at, time) : hand_subrip_time(text, at, time);
    };
    std::size_t at = in.find_first_not_of(blanks);
    HandCueTime start, end;
    if (at == std::string::npos || !read_time(in, at, start)) return false;
    std::size_t arrow = in.find_first_not_of(blanks, at + start.length);
    if (arrow == std::string::npos || in.compare(arrow, 3, "-->") != 0) {
        if (webvtt || arrow == std::string::npos || in.compare(arrow, 3, "- >") != 0) return false;
    }
    std::size_t end_at = in.find_first_not_of(blanks, arrow + 3);
    if (end_at == std::string::npos || !read_time(in, end_at, end)) return false;
    std::size_t rest = end_at + end.length;
    if (!webvtt && rest < in.size() && in[rest] != ' ' && in[rest] != '\t') return false;
    moved = in.substr(0, at) + shown_cue_time(start, moved_cue_value(start.value, shift)) +
            in.substr(at + start.length, end_at - at - start.length) +
            shown_cue_time(end, moved_cue_value(end.value, shift)) + in.substr(rest);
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
        if (hand_webvtt_time(in, open + 1, time) && open + 1 + time.length < in.size() &&
            in[open + 1 + time.length] == '>') {
            out += shown_cue_time(time, moved_cue_value(time.value, reading.shift));
            open += time.length;
        }
    }
    return out + in.substr(at);
}

// The line ends as simple_lines splits the text: "" for a last line without one.
// A byte order mark before the first line goes out as it came, and the passes read the
// line behind it as any other: the hand readings see that line without it. False when
// the mark was lost.
inline bool set_first_mark_aside(std::vector<std::string>& in, std::vector<std::string>& out) {
    const std::string mark = "\xEF\xBB\xBF";
    if (in.empty() || in[0].compare(0, mark.size(), mark) != 0) return true;
    if (out.empty() || out[0].compare(0, mark.size(), mark) != 0) return false;
    in[0].erase(0, mark.size());
    out[0].erase(0, mark.size());
    return true;
}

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
