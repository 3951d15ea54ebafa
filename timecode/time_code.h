#pragma once
#include <cstddef>
#include <cstdint>

// Every time and every shift inside the program, in milliseconds.
using TimeValue = std::int32_t;

// One event's start and end.
struct EventTimes {
    TimeValue start;
    TimeValue end;
};

constexpr int time_code_length = 10;
constexpr TimeValue largest_time_value = 35999999;  // 9:59:59.99 and its dropped milliseconds digit

struct TimeCodeText {
    char text[time_code_length + 1];
};

// Ten characters "h:mm:ss.tt": the digits at positions 0, 2, 3, 5, 6, 8 and 9
// must be 0-9, the separators are not looked at. False, and value untouched,
// otherwise.
bool read_time_code(const char* text, TimeValue& value);

// Writes exactly ten characters "h:mm:ss.tt", no terminator.
void write_time_code(char* out, TimeValue value);

TimeCodeText format_time_code(TimeValue value);

// The most a shift or a time of a table may be: 99:59:59.999.
constexpr TimeValue largest_written_time = 359999999;

// A shift or a time of a table as people write it, the whole text: "h:mm:ss.f" with
// hours of one or two digits, minutes and seconds of two, 00 to 59, and a fraction of
// one to three digits (".5" is half a second) after '.', ',' or ':' ('.' may stand for
// the first two separators too); or plain seconds, whole or with one to three
// decimals after '.' or ','. False, and value untouched, otherwise.
bool read_written_time(const char* text, std::size_t length, TimeValue& value);

// "h:mm:ss.cc" (hundredths, the rest dropped) or "h:mm:ss.mmm", the hours in as many
// digits as they need. The value is not negative.
struct WrittenTime {
    char text[24];
};
WrittenTime format_written_time(TimeValue value, bool milliseconds);
