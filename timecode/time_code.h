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

// Reads positions 0, 2, 3, 5, 6, 8 and 9 of ten characters, with no check.
TimeValue parse_time_code(const char* text);

// True when the seven digit positions of ten characters hold 0-9.
bool is_time_code(const char* text);

// parse_time_code of a text that is_time_code; false, and value untouched, otherwise.
bool read_time_code(const char* text, TimeValue& value);

// Writes exactly ten characters "h:mm:ss.tt", no terminator.
void write_time_code(char* out, TimeValue value);

TimeCodeText format_time_code(TimeValue value);

// A time field of any width, H:M:S.F, as the renderers read it.
struct TimeField {
    TimeValue value;
    int hour_digits;  // as many as the field had; the ten-character form has one
};

// Ten characters that are a whole field in the ten-character form: read_time_code's
// digits, no comma among the separators (it would end the field early), and no ':'
// where the '.' belongs (`0:00:12:90` is read as twelve seconds by the renderers).
bool read_fixed_time_field(const char* text, TimeValue& value);

// The whole text is a time: the ten-character form as read_fixed_time_field reads it, or
// H:M:S.F with one or more digits in each part, worth ((H * 60 + M) * 60 + S)
// seconds and F hundredths (".6" is 6 hundredths, ".100" a second). False, and
// field untouched, otherwise, or when the value is beyond what a TimeValue holds.
bool read_time_field(const char* text, std::size_t length, TimeField& field);

// The largest time h:mm:ss.cc with this many hour digits shows, its dropped
// milliseconds digit included; from three digits on, the largest TimeValue.
TimeValue largest_time_with_hour_digits(int hour_digits);

// Writes hour_digits + 9 characters "h:mm:ss.cc", the hours padded with zeros,
// no terminator. The value is at most largest_time_with_hour_digits(hour_digits).
std::size_t write_time_field(char* out, TimeValue value, int hour_digits);

