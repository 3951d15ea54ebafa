#pragma once
#include <cstddef>

#include "timecode/time_code.h"

// The times of SubRip and WebVTT cues: milliseconds, any of which is written back whole.
constexpr TimeValue largest_cue_time = 2147483647;  // 596:31:23.647

// A cue time as it was written, so that it goes back in the same form.
struct CueTime {
    TimeValue value;
    std::size_t hour_digits;  // 0 for a time written without hours
    char separator;           // before the milliseconds
};

// SubRip: hours of one or more digits, minutes and seconds of one or two, then
// ',' or '.' and milliseconds of one to three digits, or none at all (then the
// separator is ','). The whole text must be one time; false when it is not.
bool read_subrip_time(const char* text, std::size_t length, CueTime& time);

// "hh:mm:ss,mmm" (or '.') at text, twelve characters, the form nearly every
// SubRip time has: read without a search.
bool read_usual_subrip_time(const char* text, CueTime& time);

// WebVTT: "mm:ss.ttt", or "hh:mm:ss.ttt" with two or more hour digits. The
// whole text must be one time; false when it is not.
bool read_webvtt_time(const char* text, std::size_t length, CueTime& time);

// The time in the form it was read, minutes and seconds of two digits and
// milliseconds of three; hours widen when the value needs more digits, and a
// time without hours gains two from one hour on. Its length, and the time
// written in that many characters.
std::size_t cue_time_length(const CueTime& time);
std::size_t write_cue_time(char* out, const CueTime& time);
