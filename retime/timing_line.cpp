/*
 * Finds the two times of a cue's timing line, and puts out lines whose times have been replaced.
 * Splitting gives only places and lengths. An edit begins with start_line_edit, takes its times
 * from left to right through room_in_line, and ends with one put_edited_line, which adds what
 * follows the last time.
 */
#include "retime/timing_line.h"

#include <cstring>

namespace {

bool is_time_character(char c) {
    return (c >= '0' && c <= '9') || c == ':' || c == '.' || c == ',';
}

std::size_t skip_blanks(const char* text, std::size_t length, std::size_t at) {
    while (at < length && is_blank(text[at])) ++at;
    return at;
}

std::size_t skip_time(const char* text, std::size_t length, std::size_t at) {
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

bool holds_arrow(const char* text, std::size_t length) {
    const char* end = text + length;
    const char* at = text;
    while (end - at >= 3) {
        const char* dash = static_cast<const char*>(std::memchr(at, '-', static_cast<std::size_t>(end - at - 2)));
        if (dash == nullptr) return false;
        if (dash[1] == '-' && dash[2] == '>') return true;
        // On by one byte only, as arrows may overlap other dashes: in "--->" the first dash fails
        // and the second begins the arrow.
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
    // "00:00:02,000x" is refused, "00:00:02,000 X1:243" is not.
    return split.end_length > 0 && (at == length || is_blank(text[at]));
}

LineEdit start_line_edit(const Line& line, std::vector<char>& scratch) {
    LineEdit edit;
    edit.line = line;
    edit.scratch = &scratch;
    return edit;
}

// The place given holds only until the next call, which may move scratch's buffer.
char* room_in_line(LineEdit& edit, std::size_t at, std::size_t length, std::size_t new_length) {
    // Once a line is in scratch, a time of unchanged length must go there too, since the line is
    // then put out from scratch.
    if (!edit.in_scratch && new_length == length) return edit.line.text + at;
    std::vector<char>& scratch = *edit.scratch;
    if (!edit.in_scratch) {
        scratch.clear();
        edit.in_scratch = true;
    }
    // Times replaced in place earlier lie in this stretch, and so are carried over as edited.
    scratch.insert(scratch.end(), edit.line.text + edit.copied, edit.line.text + at);
    edit.copied = at + length;
    scratch.resize(scratch.size() + new_length);
    return scratch.data() + scratch.size() - new_length;
}

void put_edited_line(LineOutput& out, LineEdit& edit) {
    if (!edit.in_scratch) return put_line(out, edit.line, edit.line.end);
    std::vector<char>& scratch = *edit.scratch;
    scratch.insert(scratch.end(), edit.line.text + edit.copied, edit.line.text + edit.line.length);
    put_text_line(out, scratch.data(), scratch.size(), edit.line.end);
}
