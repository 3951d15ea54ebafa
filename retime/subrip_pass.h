#pragma once
#include <cstddef>

#include "bytes/byte_stream.h"
#include "retime/pass_report.h"
#include "retime/shift_rule.h"
#include "retime/timing_line.h"

// Copies a SubRip file from input to output, moving both times of every
// timing line by the rule. Every other byte, line ends included, stays.
PassReport rewrite_subrip(ByteReader input, ByteWriter output, ShiftRule rule);

// A time as SubRip files write it: hours of one or more digits, minutes and
// seconds of one or two, then ',' or '.' and milliseconds, of one to three
// digits or none at all.
struct SubripTime {
    TimeValue value;
    std::size_t hour_digits;
    char separator;  // ',' where there was none
};

// The whole text must be one time. False when it is not.
bool read_subrip_time(const char* text, std::size_t length, SubripTime& time);
// The time in the form it was read, hours widened when the value needs it,
// minutes and seconds of two digits, milliseconds of three: its length, and
// the time written in that many characters.
std::size_t subrip_time_length(const SubripTime& time);
std::size_t write_subrip_time(char* out, const SubripTime& time);

// A line that is a timing line both of whose times can be read.
bool read_subrip_timing(const char* text, std::size_t length, TimingLine& split, SubripTime& start, SubripTime& end);
