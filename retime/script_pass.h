#pragma once
#include <cstddef>

#include "bytes/byte_stream.h"
#include "retime/pass_report.h"
#include "retime/shift_rule.h"

// Copies an SSA/ASS script from input to output, moving the Start and End of
// every event line by the rule. Every output line ends in CR LF.
PassReport rewrite_script(ByteReader input, ByteWriter output, ShiftRule rule);

// Rewrites the two time codes after the first comma in place. False, and the
// line untouched, when they are not time codes.
bool retime_event_line(char* line, std::size_t length, ShiftRule rule, PassReport& report);
