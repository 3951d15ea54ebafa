#pragma once
#include <cstddef>

#include "bytes/byte_stream.h"
#include "retime/pass_report.h"
#include "retime/shift_rule.h"

// Copies a WebVTT file from input to output, moving both times of every cue
// and the timestamps in its text by the rule's shift for the cue's start.
// Every other byte, line ends included, stays.
PassReport rewrite_webvtt(ByteReader input, ByteWriter output, ShiftRule rule);

// A time as WebVTT writes it: "mm:ss.ttt", or "hh:mm:ss.ttt" with two or more hour digits.
struct WebvttTime {
    TimeValue value;
    std::size_t hour_digits;  // 0 for a time written without hours
};

// The whole text must be one time. False when it is not.
bool read_webvtt_time(const char* text, std::size_t length, WebvttTime& time);
// The time in the form it was read; a time without hours gains them from one
// hour on: its length, and the time written in that many characters.
std::size_t webvtt_time_length(const WebvttTime& time);
std::size_t write_webvtt_time(char* out, const WebvttTime& time);
