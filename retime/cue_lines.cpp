#include "retime/cue_lines.h"

#include <cstring>

bool holds_arrow(const char* text, std::size_t length, bool broken_arrow) {
    const char* end = text + length;
    const char* at = text;
    while (end - at >= 3) {
        const char* dash = static_cast<const char*>(std::memchr(at, '-', static_cast<std::size_t>(end - at - 2)));
        if (dash == nullptr) return false;
        if ((dash[1] == '-' || (broken_arrow && dash[1] == ' ')) && dash[2] == '>') return true;
        at = dash + 1;
    }
    return false;
}

void put_timing_line(Pass& pass, const Line& line, const TimingLine& split, CueTime start, CueTime end) {
    EventTimes times = move_event(pass, EventTimes{start.value, end.value}, EventTimes{largest_cue_time, largest_cue_time},
                                  millisecond_unit);
    start.value = times.start;
    end.value = times.end;
    put_moved_timing_line(pass, line, split, start, end);
}

void put_moved_timing_line(Pass& pass, const Line& line, const TimingLine& split, CueTime start, CueTime end) {
    LineEdit edit = start_line_edit(pass, line);
    write_cue_time(room_in_line(edit, split.start_at, split.start_length, cue_time_length(start)), start);
    write_cue_time(room_in_line(edit, split.end_at, split.end_length, cue_time_length(end)), end);
    put_edited_line(pass, edit, line.end);
}

void put_widened_timing_line(Pass& pass, const ReadAhead& ahead, std::size_t start_at, CueTime start, CueTime end,
                             EventTimes moved) {
    put_line(pass, hand_out_run(pass.pipe, ahead, start_at), LineEnd::none);
    start.value = moved.start;
    end.value = moved.end;
    Line line;
    if (next_line(pass.pipe, line)) put_moved_timing_line(pass, line, TimingLine{0, 12, 17, 12}, start, end);
}
