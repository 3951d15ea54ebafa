#pragma once
#include <cstddef>

#include "retime/pass.h"
#include "timecode/cue_time.h"

// What SubRip and WebVTT share: the timing line "start --> end rest" of a cue.

// Where the parts of a timing line lie. Each format reads the times itself.
struct TimingLine {
    std::size_t start_at;
    std::size_t start_length;
    std::size_t end_at;
    std::size_t end_length;
};

// "-->" anywhere in the text, or with broken_arrow also "- >", as some players take.
bool holds_arrow(const char* text, std::size_t length, bool broken_arrow);

// Blanks, a time, blanks, the arrow, blanks, a time, then the end of the line
// or a blank and anything. A time here is a run of digits, ':', '.' and ',',
// with a '-' before its first digit when it is negative.
// broken_arrow: "- >" counts as the arrow too. False when the line is not so.
bool split_timing_line(const char* text, std::size_t length, bool broken_arrow, TimingLine& split);

// The timing line with both times moved by the shift of the start, each
// written back in the form it was read; every other byte stays.
void put_timing_line(Pass& pass, const Line& line, const TimingLine& split, CueTime start, CueTime end);
