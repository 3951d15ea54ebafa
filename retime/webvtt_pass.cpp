#include "retime/webvtt_pass.h"

#include <cstring>
#include <vector>

#include "bytes/line_pipe.h"
#include "retime/cue_time.h"
#include "retime/event_times.h"
#include "retime/timing_line.h"

namespace {

const TimeValue one_hour = 3600000;

struct PassState {
    ShiftRule rule;
    TimeValue cue_start = 0;  // as read: the timestamps in the cue's text take the shift of this start
    bool in_cue = false;  // the lines after a timing line that was read, up to a blank line
    PassReport report;
    std::vector<char> scratch;  // a line whose times grow longer
};

bool read_webvtt_timing(const Line& line, TimingLine& split, WebvttTime& start, WebvttTime& end) {
    return split_timing_line(line.text, line.length, false, split) &&
           read_webvtt_time(line.text + split.start_at, split.start_length, start) &&
           read_webvtt_time(line.text + split.end_at, split.end_length, end);
}

void replace_time(LineEdit& edit, std::size_t at, std::size_t length, const WebvttTime& time) {
    write_webvtt_time(room_in_line(edit, at, length, webvtt_time_length(time)), time);
}

void put_timing_line(PassState& state, LineOutput& out, const Line& line, const TimingLine& split, WebvttTime start,
                     WebvttTime end) {
    state.cue_start = start.value;
    EventTimes times =
        retime_event(state.rule, EventTimes{start.value, end.value}, largest_cue_time, millisecond_unit, state.report);
    start.value = times.start;
    end.value = times.end;
    LineEdit edit = start_line_edit(line, state.scratch);
    replace_time(edit, split.start_at, split.start_length, start);
    replace_time(edit, split.end_at, split.end_length, end);
    put_edited_line(out, edit);
    state.in_cue = true;
}

// A timestamp in the text moves as the cue did: the rules give a start the same shift every time.
TimeValue moved_with_cue(PassState& state, TimeValue value) {
    return retime_inner_time(state.rule, state.cue_start, value, largest_cue_time, millisecond_unit);
}

// Cue text: "<" time ">" anywhere in it is a timestamp of the cue.
void put_cue_text_line(PassState& state, LineOutput& out, const Line& line) {
    const char* text = line.text;
    const char* end = text + line.length;
    LineEdit edit = start_line_edit(line, state.scratch);
    for (const char* open = text; (open = static_cast<const char*>(std::memchr(open, '<', static_cast<std::size_t>(end - open)))); ++open) {
        const char* close = open + 1;
        while (close < end && ((*close >= '0' && *close <= '9') || *close == ':' || *close == '.')) ++close;
        WebvttTime time;
        std::size_t at = static_cast<std::size_t>(open + 1 - text), length = static_cast<std::size_t>(close - open - 1);
        if (close == end || *close != '>' || !read_webvtt_time(open + 1, length, time)) continue;
        time.value = moved_with_cue(state, time.value);
        replace_time(edit, at, length, time);
        open = close;
    }
    put_edited_line(out, edit);
}

void handle_line(PassState& state, LineOutput& out, const Line& line, long line_number) {
    TimingLine split;
    WebvttTime start, end;
    // Only a line holding the arrow can be a timing line: most lines need no closer look.
    if (holds_arrow(line.text, line.length)) {
        if (read_webvtt_timing(line, split, start, end)) return put_timing_line(state, out, line, split, start, end);
        // The cue is not read, so nor are the times in its text.
        note_untimed_line(state.report, line_number);
        state.in_cue = false;
    } else if (line.length == 0) {
        state.in_cue = false;
    } else if (state.in_cue) {
        return put_cue_text_line(state, out, line);
    }
    put_line(out, line, line.end);
}

bool has_hours(const WebvttTime& time) {
    return time.hour_digits > 0 || time.value >= one_hour;
}

}  // namespace

bool read_webvtt_time(const char* text, std::size_t length, WebvttTime& time) {
    std::size_t at = 0, first_digits, count;
    long first, minutes, seconds, milliseconds, hours = 0;
    if (!read_digit_run(text, length, at, most_hour_digits, first, first_digits) || at == length || text[at++] != ':') {
        return false;
    }
    if (!read_digit_run(text, length, at, 2, minutes, count) || count != 2) return false;
    bool with_hours = at < length && text[at] == ':';
    if (with_hours) {
        ++at;
        hours = first;
        if (first_digits < 2 || !read_digit_run(text, length, at, 2, seconds, count) || count != 2) return false;
    } else {
        seconds = minutes;
        minutes = first;
        if (first_digits != 2) return false;
    }
    if (at == length || text[at++] != '.' || !read_digit_run(text, length, at, 3, milliseconds, count) || count != 3) {
        return false;
    }
    if (at != length || !cue_time_value(hours, minutes, seconds, milliseconds, time.value)) return false;
    time.hour_digits = with_hours ? first_digits : 0;
    return true;
}

std::size_t webvtt_time_length(const WebvttTime& time) {
    return has_hours(time) ? hours_length(time.value, time.hour_digits > 2 ? time.hour_digits : 2) + 10 : 9;
}

std::size_t write_webvtt_time(char* out, const WebvttTime& time) {
    std::size_t length = 0;
    if (has_hours(time)) {
        length = write_hours(out, time.value, time.hour_digits > 2 ? time.hour_digits : 2);
        out[length++] = ':';
    }
    write_minutes_to_milliseconds(out + length, time.value, '.');
    return length + 9;
}

PassReport rewrite_webvtt(ByteReader input, ByteWriter output, ShiftRule rule) {
    LinePipe pipe;
    open_line_pipe(pipe, input, output);
    PassState state;
    state.rule = rule;
    state.report.events_found = true;  // the cues are the file's events; there is no section to miss
    Line line;
    // The first line, "WEBVTT" and what follows it, is never a cue's.
    if (next_line(pipe, line)) put_line(pipe.output, line, line.end);
    while (next_line(pipe, line)) handle_line(state, pipe.output, line, pipe.line_number);
    state.report.status = close_line_pipe(pipe);
    return state.report;
}
