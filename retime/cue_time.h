#pragma once
#include <cstddef>

#include "timecode/time_code.h"

// The digits both cue formats are made of; each pass knows its own forms.

// Reads exactly count digits. False when one is not a digit.
bool read_digits(const char* text, std::size_t count, long& value);
// Hours of one or more digits, up to a colon; false past most_hour_digits.
constexpr int most_hour_digits = 9;
bool read_hours(const char* text, std::size_t length, long& hours, int& digits);
// Minutes and seconds of two digits each and below 60, "mm:ss".
bool read_minutes_seconds(const char* text, long& milliseconds);

// Writes the value's hours with at least the given digits; returns the length.
std::size_t write_hours(char* out, TimeValue value, int digits);
// Writes "mm:ss" then separator then "ttt": 9 characters.
void write_minutes_to_milliseconds(char* out, TimeValue value, char separator);
