#pragma once
#include <cstddef>

#include "timecode/time_code.h"

// The digits both cue formats are made of; each pass knows its own forms.

constexpr std::size_t most_hour_digits = 9;

// A run of one to most digits at text[at], up to length; at moves past it.
// False when there is no digit there or more than most of them.
bool read_digit_run(const char* text, std::size_t length, std::size_t& at, std::size_t most, long& value,
                    std::size_t& count);

// Minutes and seconds as read, both below 60, and the rest in milliseconds, as one time.
// False when the time is past what can be written back.
bool cue_time_value(long hours, long minutes, long seconds, long milliseconds, TimeValue& value);

// How many digits the value's hours take, at least the given number.
std::size_t hours_length(TimeValue value, std::size_t digits);
// Writes the value's hours with at least the given digits; returns the length.
std::size_t write_hours(char* out, TimeValue value, std::size_t digits);
// Writes "mm:ss" then separator then "ttt": 9 characters.
void write_minutes_to_milliseconds(char* out, TimeValue value, char separator);
