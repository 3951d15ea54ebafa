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
    long hours, rest, milliseconds;
    int digits;
    if (!read_hours(text, length, hours, digits)) return false;
    const char* tail = text + digits + 1;  // "mm:ss,mmm"
    if (length != static_cast<std::size_t>(digits) + 10 || !read_minutes_seconds(tail, rest)) return false;
    if ((tail[5] != ',' && tail[5] != '.') || !read_digits(tail + 6, 3, milliseconds)) return false;
    long long value = hours * 3600000LL + rest + milliseconds;
    if (value > largest_cue_time) return false;
    time = SubripTime{static_cast<TimeValue>(value), digits, tail[5]};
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
