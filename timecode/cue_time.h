#pragma once
#include <cstddef>

#include <cstdint>
#include <cstring>

#include "timecode/digit_words.h"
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
// SubRip time has: read without a search. Inline, being read twice a cue.
inline bool read_usual_subrip_time(const char* text, CueTime& time);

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
// WebVTT's usual timestamp, "hh:mm:ss.mmm": the same with its one separator.
inline bool read_usual_webvtt_time(const char* text, CueTime& time) {
    return text[8] == '.' && read_usual_subrip_time(text, time);
}

// The usual timing line "hh:mm:ss,mmm --> hh:mm:ss,mmm" at text, its 29 bytes
// and none past them read: both times, each as read_usual_subrip_time takes it,
// with only_point as WebVTT's (each separator '.'). False when it is not so. Each
// processor has its own file: the pass reads it once a cue.
bool read_usual_timing_times(const char* text, bool only_point, TimeValue& start, TimeValue& end);

// Times below it are written with two hour digits, twelve characters in all.
constexpr TimeValue usual_cue_time_top = 100 * 3600000;

// The digits of a time of two hour digits below 100 hours over those of a
// usual time "hh:mm:ss,mmm" at out, whose colons and separator stay: nearly every time.
inline void rewrite_usual_cue_time(char* out, TimeValue value);

// Each time is eight bytes "hh:mm:ss" and four ",mmm", the first character lowest.
inline bool read_usual_subrip_time(const char* text, CueTime& time) {
    std::uint64_t head = load_word(text, 8) ^ 0x30303A30303A3030ull;  // digits to 0-9, colons to 0
    std::uint64_t tail = (load_word(text + 8, 4) | 0x02) ^ 0x3030302E;  // ',' and '.' to 0
    std::uint64_t pairs = head * 10 + (head >> 8);  // each byte ten times itself plus the next
    // Every byte at most 9, the colons and the separator 0, minutes and seconds below 60
    // (adding 0x44 sets the top bit from 60 on).
    std::uint64_t wrong = bytes_over_nine(head) | bytes_over_nine(tail) |
                          (((pairs & 0x00FF0000FF000000ull) + 0x0044000044000000ull) & 0x0080000080000000ull) |
                          (head & 0x0000FF0000FF0000ull) | (tail & 0xFF);
    if (wrong != 0) return false;
    std::uint64_t tens = tail * 10 + (tail >> 8);  // its second byte the milliseconds' first two digits
    TimeValue milliseconds = static_cast<TimeValue>((tens >> 8 & 0xFF) * 10 + (tail >> 24));
    time.value = static_cast<TimeValue>(pairs & 0xFF) * 3600000 + static_cast<TimeValue>(pairs >> 24 & 0xFF) * 60000 +
                 static_cast<TimeValue>(pairs >> 48 & 0xFF) * 1000 + milliseconds;
    time.hour_digits = 2;
    time.separator = text[8];
    return true;
}


inline void rewrite_usual_cue_time(char* out, TimeValue value) {
    std::uint32_t rest = static_cast<std::uint32_t>(value);
    std::uint32_t seconds = rest / 1000, milliseconds = rest - seconds * 1000;
    std::uint32_t hours = seconds / 3600;
    std::uint32_t separator = static_cast<unsigned char>(out[8]);
    put_digit_pair(out, static_cast<int>(hours));
    // Its top three bytes go over the separator and the milliseconds, written next.
    std::memcpy(out + 3, &time_tables.minutes_seconds[seconds - hours * 3600], 8);
    std::uint32_t tail = time_tables.milliseconds[milliseconds] | separator;
    std::memcpy(out + 8, &tail, 4);
}
