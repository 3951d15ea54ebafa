#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "timecode/digit_words.h"

// Every time and every shift inside the program, in milliseconds.
using TimeValue = std::int32_t;

// One event's start and end.
struct EventTimes {
    TimeValue start;
    TimeValue end;
};

constexpr int time_code_length = 10;
constexpr TimeValue largest_time_value = 35999999;  // 9:59:59.99 and its dropped milliseconds digit

// Ten characters "h:mm:ss.tt": the digits at positions 0, 2, 3, 5, 6, 8 and 9
// must be 0-9, the separators are not looked at. False, and value untouched,
// otherwise. Inline, as every event line has two.
inline bool read_time_code(const char* text, TimeValue& value);

// Writes exactly ten characters "h:mm:ss.tt", no terminator; below ten hours.
inline void write_time_code(char* out, TimeValue value);

// The most a shift or a time of a table may be: 99:59:59.999.
constexpr TimeValue largest_written_time = 359999999;

// A shift or a time of a table as people write it, the whole text: "h:mm:ss.f" with
// hours of one or two digits, minutes and seconds of two, 00 to 59, and a fraction of
// one to three digits (".5" is half a second) after '.', ',' or ':' ('.' may stand for
// the first two separators too), or "h:mm:ss" with colons and no fraction; plain
// seconds, whole or with one to three decimals after '.' or ',', with "s" after them
// or not ("2.5s"); or whole milliseconds with "ms" ("800ms"). False, and value
// untouched, otherwise.
bool read_written_time(const char* text, std::size_t length, TimeValue& value);

// "h:mm:ss.cc" (hundredths, the rest dropped) or "h:mm:ss.mmm", the hours in as many
// digits as they need. The value is not negative.
struct WrittenTime {
    char text[24];
};
WrittenTime format_written_time(TimeValue value, bool milliseconds);

inline bool read_time_code(const char* text, TimeValue& value) {
    // All ten characters at once, in two words: each digit becomes 0-9 and the
    // separators' places 0, as they are not looked at.
    std::uint64_t head = (load_word(text, 8) ^ 0x3030303030303030) & 0x00FFFF00FFFF00FF;  // places 0, 2, 3, 5 and 6
    std::uint64_t tail = load_word(text + 8, 2) ^ 0x3030;                                    // places 8 and 9
    if ((bytes_over_nine(head) | bytes_over_nine(tail)) != 0) return false;
    // Each byte becomes ten times itself plus the next one: the two-digit fields.
    std::uint64_t pairs = head * 10 + (head >> 8);
    TimeValue hours = static_cast<TimeValue>(head & 0xFF);
    TimeValue minutes = static_cast<TimeValue>(pairs >> 16 & 0xFF);
    TimeValue seconds = static_cast<TimeValue>(pairs >> 40 & 0xFF);
    TimeValue hundredths = static_cast<TimeValue>((tail & 0xFF) * 10 + (tail >> 8));
    value = hours * 3600000 + minutes * 60000 + seconds * 1000 + hundredths * 10;
    return true;
}

inline void write_time_code(char* out, TimeValue value) {
    std::uint32_t milliseconds = static_cast<std::uint32_t>(value);
    std::uint32_t all_seconds = milliseconds / 1000, hours = all_seconds / 3600;
    std::uint32_t hundredths = (milliseconds - all_seconds * 1000) / 10;
    std::uint16_t hour = static_cast<std::uint16_t>((('0' + hours) & 0xFF) | ':' << 8);
    std::memcpy(out, &hour, 2);
    // "mm:ss" and three bytes more, which the rest writes over.
    std::memcpy(out + 2, &time_tables.minutes_seconds[all_seconds - hours * 3600], 8);
    out[7] = '.';
    put_digit_pair(out + 8, static_cast<int>(hundredths));
}
