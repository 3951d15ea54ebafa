#include "retime/subrip_pass.h"

#include <vector>

#include "bytes/line_pipe.h"
#include "retime/cue_time.h"
#include "retime/event_times.h"

namespace {

struct PassState {
    ShiftRule rule;
    PassReport report;
    std::vector<char> scratch;  // a timing line whose hours widen
};

void put_timing_line(PassState& state, LineOutput& out, const Line& line, const TimingLine& split, SubripTime start,
                     SubripTime end) {
    EventTimes times = retime_event(state.rule, EventTimes{start.value, end.value}, largest_cue_time, state.report);
    start.value = times.start;
    end.value = times.end;
    char start_text[subrip_time_room], end_text[subrip_time_room];
    LineEdit edit = start_line_edit(line, state.scratch);
    replace_in_line(edit, split.start_at, split.start_length, start_text, write_subrip_time(start_text, start));
    replace_in_line(edit, split.end_at, split.end_length, end_text, write_subrip_time(end_text, end));
    put_edited_line(out, edit);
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

std::size_t write_subrip_time(char* out, const SubripTime& time) {
    std::size_t length = write_hours(out, time.value, time.hour_digits);
    out[length] = ':';
    write_minutes_to_milliseconds(out + length + 1, time.value, time.separator);
    return length + 10;
}

bool read_subrip_timing(const char* text, std::size_t length, TimingLine& split, SubripTime& start, SubripTime& end) {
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
        if (read_subrip_timing(line.text, line.length, split, start, end)) {
            put_timing_line(state, pipe.output, line, split, start, end);
            continue;
        }
        if (holds_arrow(line.text, line.length)) note_untimed_line(state.report, pipe.line_number);
        put_line(pipe.output, line, line.end);
    }
    state.report.status = close_line_pipe(pipe);
    return state.report;
}
