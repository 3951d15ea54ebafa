#include "retime/cue_lines.h"

#include <cstring>

#include "retime/blanks.h"

namespace {

bool is_time_character(char c) {
    return (c >= '0' && c <= '9') || c == ':' || c == '.' || c == ',';
}

std::size_t skip_blanks(const char* text, std::size_t length, std::size_t at) {
    while (at < length && is_blank(text[at])) ++at;
    return at;
}

// A '-' before the first digit is a negative time's.
std::size_t skip_time(const char* text, std::size_t length, std::size_t at) {
    if (length - at >= 2 && text[at] == '-' && text[at + 1] >= '0' && text[at + 1] <= '9') ++at;
    while (at < length && is_time_character(text[at])) ++at;
    return at;
}

// The length of the arrow at a place, 0 when there is none.
std::size_t arrow_length(const char* text, std::size_t length, std::size_t at, bool broken_arrow) {
    if (length - at < 3 || text[at] != '-' || text[at + 2] != '>') return 0;
    if (text[at + 1] == '-' || (broken_arrow && text[at + 1] == ' ')) return 3;
    return 0;
}

}  // namespace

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

bool split_timing_line(const char* text, std::size_t length, bool broken_arrow, TimingLine& split) {
    std::size_t at = skip_blanks(text, length, 0);
    split.start_at = at;
    at = skip_time(text, length, at);
    split.start_length = at - split.start_at;
    if (split.start_length == 0) return false;
    at = skip_blanks(text, length, at);
    std::size_t arrow = arrow_length(text, length, at, broken_arrow);
    if (arrow == 0) return false;
    at = skip_blanks(text, length, at + arrow);
    split.end_at = at;
    at = skip_time(text, length, at);
    split.end_length = at - split.end_at;
    return split.end_length > 0 && (at == length || is_blank(text[at]));
}

void put_timing_line(Pass& pass, const Line& line, const TimingLine& split, CueTime start, CueTime end) {
    EventTimes times = move_event(pass, EventTimes{start.value, end.value}, EventTimes{largest_cue_time, largest_cue_time},
                                  millisecond_unit);
    start.value = times.start;
    end.value = times.end;
    LineEdit edit = start_line_edit(pass, line);
    write_cue_time(room_in_line(edit, split.start_at, split.start_length, cue_time_length(start)), start);
    write_cue_time(room_in_line(edit, split.end_at, split.end_length, cue_time_length(end)), end);
    put_edited_line(pass, edit, line.end);
}
