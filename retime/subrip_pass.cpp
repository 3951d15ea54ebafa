#include "retime/subrip_pass.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "bytes/line_pipe.h"
#include "retime/cue_time.h"
#include "retime/event_times.h"
#include "timecode/digit_words.h"

namespace {

struct PassState {
    ShiftRule rule;
    PassReport report;
    std::vector<char> scratch;  // a timing line whose hours widen
};

void put_timing_line(PassState& state, LineOutput& out, const Line& line, const TimingLine& split, SubripTime start,
                     SubripTime end) {
    EventTimes times = retime_event(state.rule, EventTimes{start.value, end.value}, largest_cue_time, millisecond_unit,
                                    state.report);
    start.value = times.start;
    end.value = times.end;
    LineEdit edit = start_line_edit(line, state.scratch);
    write_subrip_time(room_in_line(edit, split.start_at, split.start_length, subrip_time_length(start)), start);
    write_subrip_time(room_in_line(edit, split.end_at, split.end_length, subrip_time_length(end)), end);
    put_edited_line(out, edit);
}

bool is_digit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}


// "hh:mm:ss,mmm" (or '.') at text, read as two words (the first byte of a word lowest).
bool read_usual_time(const char* text, SubripTime& time) {
    const std::uint64_t zeros = 0x3030303030303030;
    const std::uint64_t colons_at = 0x0000FF0000FF0000, colons = 0x00003A00003A0000;  // places 2 and 5
    std::uint64_t head = load_word(text, 8), tail = load_word(text + 8, 4);  // "hh:mm:ss" and ",mmm"
    char separator = static_cast<char>(tail & 0xFF);
    if ((head & colons_at) != colons || (separator != ',' && separator != '.')) return false;
    head = (head & ~colons_at) | (zeros & colons_at);
    tail = (tail & ~std::uint64_t{0xFF}) | (zeros & ~std::uint64_t{0xFFFFFF00});
    if (!are_all_digits(head) || !are_all_digits(tail)) return false;
    head -= zeros;
    tail -= zeros;
    std::uint64_t pairs = head * 10 + (head >> 8);  // each byte ten times itself plus the next
    TimeValue minutes = static_cast<TimeValue>(pairs >> 24 & 0xFF), seconds = static_cast<TimeValue>(pairs >> 48 & 0xFF);
    if (minutes >= 60 || seconds >= 60) return false;
    TimeValue milliseconds = static_cast<TimeValue>((tail >> 8 & 0xFF) * 100 + (tail >> 16 & 0xFF) * 10 + (tail >> 24 & 0xFF));
    time.value = static_cast<TimeValue>(pairs & 0xFF) * 3600000 + minutes * 60000 + seconds * 1000 + milliseconds;
    time.hour_digits = 2;
    time.separator = separator;
    return true;
}

// Nearly every timing line is "hh:mm:ss,mmm --> hh:mm:ss,mmm", alone or before a blank: read
// without a search. Any other form goes the longer way.
bool read_usual_timing(const char* text, std::size_t length, TimingLine& split, SubripTime& start, SubripTime& end) {
    const std::size_t usual_length = 29;
    if (length < usual_length || (length > usual_length && text[usual_length] != ' ' && text[usual_length] != '\t')) {
        return false;
    }
    if (std::memcmp(text + 12, " --> ", 5) != 0 || !read_usual_time(text, start) || !read_usual_time(text + 17, end)) {
        return false;
    }
    split = TimingLine{0, 12, 17, 12};
    return true;
}

// "-->", or "- >" as players also take: a line with neither is no timing line,
// read or not, so most lines are passed on after this one scan.
bool may_hold_arrow(const char* text, std::size_t length) {
    const char* end = text + length;
    const char* at = text;
    while (end - at >= 3) {
        const char* dash = static_cast<const char*>(std::memchr(at, '-', static_cast<std::size_t>(end - at - 2)));
        if (dash == nullptr) return false;
        if ((dash[1] == '-' || dash[1] == ' ') && dash[2] == '>') return true;
        at = dash + 1;
    }
    return false;
}

// A line with the arrow is a timing line gone wrong only where it starts as one, with a
// digit or with the arrow itself: "Go --> there" is a cue's text.
bool starts_like_timing_line(const char* text, std::size_t length) {
    std::size_t at = 0;
    while (at < length && is_blank(text[at])) ++at;
    if (at == length) return false;
    if (is_digit(text[at])) return true;
    return length - at >= 2 && text[at] == '-' && (text[at + 1] == '-' || text[at + 1] == ' ');
}

}  // namespace

bool read_subrip_time(const char* text, std::size_t length, SubripTime& time) {
    std::size_t at = 0, hour_digits, count;
    long hours, minutes, seconds, milliseconds = 0;
    if (!read_digit_run(text, length, at, most_hour_digits, hours, hour_digits) || at == length || text[at++] != ':') {
        return false;
    }
    if (!read_digit_run(text, length, at, 2, minutes, count) || at == length || text[at++] != ':') return false;
    if (!read_digit_run(text, length, at, 2, seconds, count)) return false;
    char separator = ',';
    if (at < length) {
        separator = text[at++];
        // Players read a short fraction as a count of milliseconds ("01,97" is 97 ms): so it is read here.
        if ((separator != ',' && separator != '.') || !read_digit_run(text, length, at, 3, milliseconds, count)) {
            return false;
        }
    }
    if (at != length || !cue_time_value(hours, minutes, seconds, milliseconds, time.value)) return false;
    time.hour_digits = hour_digits;
    time.separator = separator;
    return true;
}

std::size_t subrip_time_length(const SubripTime& time) {
    return hours_length(time.value, time.hour_digits) + 10;
}

std::size_t write_subrip_time(char* out, const SubripTime& time) {
    std::size_t length = write_hours(out, time.value, time.hour_digits);
    out[length] = ':';
    write_minutes_to_milliseconds(out + length + 1, time.value, time.separator);
    return length + 10;
}

bool read_subrip_timing(const char* text, std::size_t length, TimingLine& split, SubripTime& start, SubripTime& end) {
    if (read_usual_timing(text, length, split, start, end)) return true;
    if (length == 0 || !(is_digit(text[0]) || text[0] == ' ' || text[0] == '\t')) return false;  // text
    return split_timing_line(text, length, true, split) &&
           read_subrip_time(text + split.start_at, split.start_length, start) &&
           read_subrip_time(text + split.end_at, split.end_length, end);
}

PassReport rewrite_subrip(ByteReader input, ByteWriter output, ShiftRule rule) {
    LinePipe pipe;
    open_line_pipe(pipe, input, output);
    PassState state;
    state.rule = rule;
    state.report.events_found = true;
    Line line;
    TimingLine split;
    SubripTime start, end;
    while (next_line(pipe, line)) {
        if (read_usual_timing(line.text, line.length, split, start, end)) {
            put_timing_line(state, pipe.output, line, split, start, end);
            continue;
        }
        if (may_hold_arrow(line.text, line.length)) {
            if (read_subrip_timing(line.text, line.length, split, start, end)) {
                put_timing_line(state, pipe.output, line, split, start, end);
                continue;
            }
            if (holds_arrow(line.text, line.length) && starts_like_timing_line(line.text, line.length)) {
                note_untimed_line(state.report, pipe.line_number);
            }
        }
        put_line(pipe.output, line, line.end);
    }
    state.report.status = close_line_pipe(pipe);
    return state.report;
}
