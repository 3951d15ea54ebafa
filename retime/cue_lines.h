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

// The timing line with both times moved by the shift of the start, each
// written back in the form it was read; every other byte stays.
void put_timing_line(Pass& pass, const Line& line, const TimingLine& split, CueTime start, CueTime end);
// The same with times moved already.
void put_moved_timing_line(Pass& pass, const Line& line, const TimingLine& split, CueTime start, CueTime end);

// The usual timing line "hh:mm:ss,mmm --> hh:mm:ss,mmm" at start_at of the read
// bytes with its times moved: true, where they stand; false when one has grown
// wider, and then the bytes before the line go out as one run and the line is
// rebuilt, as any other timing line.
// Inline, as nearly every cue's line is one.
void put_widened_timing_line(Pass& pass, const ReadAhead& ahead, std::size_t start_at, CueTime start, CueTime end,
                             EventTimes moved);
inline bool rewrite_usual_timing_line(Pass& pass, const ReadAhead& ahead, std::size_t start_at, CueTime start,
                                      CueTime end, EventTimes moved) {
    if (moved.start >= usual_cue_time_top || moved.end >= usual_cue_time_top) {
        put_widened_timing_line(pass, ahead, start_at, start, end, moved);
        return false;
    }
    rewrite_usual_cue_time(ahead.data + start_at, moved.start);
    rewrite_usual_cue_time(ahead.data + start_at + 17, moved.end);
    return true;
}
