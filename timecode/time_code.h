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
