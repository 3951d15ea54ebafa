#pragma once
#include <cstddef>
#include <vector>

#include "bytes/line_output.h"
#include "bytes/line_reader.h"
#include "timecode/time_code.h"

// What SubRip and WebVTT share: the timing line "start --> end rest" of a cue,
// and lines whose times are replaced by times of another length.

// Cue times are milliseconds in a TimeValue; any of them is written back whole.
constexpr TimeValue largest_cue_time = 2147483647;  // 596:31:23.647

// Where the parts of a timing line lie. Each format reads the times itself.
struct TimingLine {
    std::size_t start_at;
    std::size_t start_length;
    std::size_t end_at;
    std::size_t end_length;
};

// A line holding "-->" is meant to be a timing line, whether it can be read or not.
bool holds_arrow(const char* text, std::size_t length);

// Blanks, a time, blanks, the arrow, blanks, a time, then the end of the line
// or a blank and anything. A time here is a run of digits, ':', '.' and ','.
// broken_arrow: "- >" counts as the arrow too. False when the line is not so.
bool split_timing_line(const char* text, std::size_t length, bool broken_arrow, TimingLine& split);

// A line whose times are replaced left to right: in place while each new time
// is as long as the old one, then in scratch (kept by the pass, so that its
// room is made once). The new times are written straight where they go.
struct LineEdit {
    Line line;
    std::vector<char>* scratch;
    std::size_t copied = 0;  // bytes of the line already in scratch
    bool in_scratch = false;
};

LineEdit start_line_edit(const Line& line, std::vector<char>& scratch);
// Where to write new_length characters that take the place of length bytes at at.
char* room_in_line(LineEdit& edit, std::size_t at, std::size_t length, std::size_t new_length);
// The line as edited, with its own line end.
void put_edited_line(LineOutput& out, LineEdit& edit);
