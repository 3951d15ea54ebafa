#pragma once
#include <cstdint>

// Every time and every shift inside the program, in milliseconds.
using TimeValue = std::int32_t;

constexpr int time_code_length = 10;
constexpr TimeValue largest_time_value = 35999999;  // 9:59:59.99 and its dropped milliseconds digit

struct TimeCodeText {
    char text[time_code_length + 1];
};

// Reads positions 0, 2, 3, 5, 6, 8 and 9 of ten characters, with no check.
TimeValue parse_time_code(const char* text);

// True when the seven digit positions of ten characters hold 0-9.
bool is_time_code(const char* text);

// parse_time_code of a text that is_time_code; false, and value untouched, otherwise.
bool read_time_code(const char* text, TimeValue& value);

// Writes exactly ten characters "h:mm:ss.tt", no terminator.
void write_time_code(char* out, TimeValue value);

TimeCodeText format_time_code(TimeValue value);

// Keeps a shifted time inside what a time code can show.
TimeValue clamp_time_value(std::int64_t value);
