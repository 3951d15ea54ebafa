#pragma once
#include <cstddef>

#include "timecode/time_code.h"

// The Start and End fields of SSA/ASS event lines.

// A time field of any width, H:M:S.F, as the renderers read it.
struct TimeField {
    TimeValue value;  // below zero for a field written with a '-'
    int hour_digits;  // as many as the field had; the ten-character form has one
};

// Ten characters that are a whole field in the ten-character form: read_time_code's
// digits, and no comma among the separators (it would end the field early). A ':'
// where the '.' belongs is read as the '.', as hand-converted files have it.
inline bool read_fixed_time_field(const char* text, TimeValue& value) {
    if (text[1] == ',' || text[4] == ',' || text[7] == ',') return false;
    return read_time_code(text, value);
}

// The whole text is a time: the ten-character form as read_fixed_time_field reads it, or
// H:M:S.F with one or more digits in each part, worth ((H * 60 + M) * 60 + S)
// seconds and F hundredths (".6" is 6 hundredths, ".100" a second); either with a
// '-' before it, as editors write a time shifted past zero. False, and field
// untouched, otherwise, or when the value is beyond what a TimeValue holds.
bool read_time_field(const char* text, std::size_t length, TimeField& field);

// The largest time h:mm:ss.cc with this many hour digits shows, its dropped
// milliseconds digit included; from three digits on, the largest TimeValue.
TimeValue largest_time_with_hour_digits(int hour_digits);

// Writes hour_digits + 9 characters "h:mm:ss.cc", the hours padded with zeros,
// no terminator. The value is zero or more and at most largest_time_with_hour_digits(hour_digits).
std::size_t write_time_field(char* out, TimeValue value, int hour_digits);

