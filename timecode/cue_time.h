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
// The same for a time of two hour digits below 100 hours: "hh:mm:ss,mmm", nearly every time.
inline void write_usual_cue_time(char* out, TimeValue value, char separator);

// Each time is eight bytes "hh:mm:ss" and four ",mmm", the first character lowest.
inline bool read_usual_subrip_time(const char* text, CueTime& time) {
    std::uint64_t head = load_word(text, 8) ^ 0x30303A30303A3030ull;  // digits to 0-9, colons to 0
    std::uint64_t tail = (load_word(text + 8, 4) | 0x02) ^ 0x3030302E;  // ',' and '.' to 0
    // Every byte at most 9: adding 0x76 leaves its top bit clear; the colons and the separator 0.
    const std::uint64_t tops = 0x8080808080808080ull, past_nine = 0x7676767676767676ull;
    if (((head | (head + past_nine) | tail | (tail + past_nine)) & tops) != 0 ||
        (head & 0x0000FF0000FF0000ull) != 0 || (tail & 0xFF) != 0) {
        return false;
    }
    std::uint64_t pairs = head * 10 + (head >> 8);  // each byte ten times itself plus the next
    TimeValue minutes = static_cast<TimeValue>(pairs >> 24 & 0xFF), seconds = static_cast<TimeValue>(pairs >> 48 & 0xFF);
    if (minutes >= 60 || seconds >= 60) return false;
    TimeValue milliseconds = static_cast<TimeValue>((tail >> 8 & 0xFF) * 100 + (tail >> 16 & 0xFF) * 10 + (tail >> 24));
    time.value = static_cast<TimeValue>(pairs & 0xFF) * 3600000 + minutes * 60000 + seconds * 1000 + milliseconds;
    time.hour_digits = 2;
    time.separator = text[8];
    return true;
}

inline void write_usual_cue_time(char* out, TimeValue value, char separator) {
    std::uint32_t rest = static_cast<std::uint32_t>(value);
    std::uint32_t hours = rest / 3600000;
    rest -= hours * 3600000;
    std::uint32_t minutes = rest / 60000;
    rest -= minutes * 60000;
    std::uint32_t seconds = rest / 1000, milliseconds = rest - seconds * 1000;
    std::uint32_t hundreds = milliseconds / 100;
    std::uint64_t head = digit_pairs.text[hours] | std::uint64_t{':'} << 16 | std::uint64_t{digit_pairs.text[minutes]} << 24 |
                         std::uint64_t{':'} << 40 | std::uint64_t{digit_pairs.text[seconds]} << 48;
    std::uint32_t tail = static_cast<unsigned char>(separator) | ('0' + hundreds) << 8 |
                         std::uint32_t{digit_pairs.text[milliseconds - hundreds * 100]} << 16;
    std::memcpy(out, &head, 8);
    std::memcpy(out + 8, &tail, 4);
}
