#pragma once
#include <cstddef>

#include "timecode/time_code.h"

// The times of SubRip and WebVTT cues: milliseconds, any of which is written back whole.
constexpr TimeValue largest_cue_time = 2147483647;  // 596:31:23.647

// A cue time as it was written, so that it goes back in the same form.
struct CueTime {
    TimeValue value;          // below zero for a SubRip time written with a '-'
    std::size_t hour_digits;  // 0 for a time written without hours
    char separator;           // before the milliseconds
};

// SubRip: hours of one to nine digits, minutes and seconds of one or two, then
// ',' or '.' and milliseconds of one to three digits, or none at all (then the
// separator is ','); or, without hours, minutes and seconds and the milliseconds.
// A '-' before the first digit makes it negative, as editors write a time shifted
// past zero. The whole text must be one time; false when it is not.
bool read_subrip_time(const char* text, std::size_t length, CueTime& time);

// "hh:mm:ss,mmm" (or '.') at text, twelve characters, the form nearly every
// SubRip time has: read without a search.
bool read_usual_subrip_time(const char* text, CueTime& time);

// WebVTT: the timestamp at the start of the text, as the format's parser collects
// one: "mm:ss.ttt", or "h:mm:ss.ttt" with hours of one to nine digits; minutes
// and seconds of exactly two, at most 59, and exactly three fraction digits. A first
// part that is not two digits below 60 is hours. Its length, 0 when there is none.
std::size_t read_webvtt_time(const char* text, std::size_t length, CueTime& time);

// The time, zero or more, in the form it was read, minutes and seconds of two
// digits and milliseconds of three; hours widen when the value needs more digits,
// and a time without hours gains two from one hour on. Its length, and the time
// written in that many characters.
std::size_t cue_time_length(const CueTime& time);
std::size_t write_cue_time(char* out, const CueTime& time);
