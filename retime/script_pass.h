#pragma once
#include <cstddef>

#include "bytes/byte_stream.h"
#include "retime/shift_rule.h"

enum class PassStatus { finished, read_failed, write_failed };

struct PassReport {
    PassStatus status;
    bool events_found;           // some line opened an events section
    long untimed_event_lines;    // event lines copied unchanged: no time codes where they belong
};

// Copies the script from input to output, moving the Start and End of every
// event line by the rule. Every output line ends in CR LF.
PassReport rewrite_script(ByteReader input, ByteWriter output, ShiftRule rule);

// Rewrites the two time codes after the first comma in place. False, and the
// line untouched, when they are not time codes.
bool retime_event_line(char* line, std::size_t length, ShiftRule rule);
