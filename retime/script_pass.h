#pragma once
#include <cstddef>
#include <vector>

#include "bytes/byte_stream.h"
#include "retime/pass_report.h"
#include "retime/shift_rule.h"

// Copies an SSA/ASS script from input to output, moving the Start and End of
// every event line by the rule. Every output line ends in CR LF.
PassReport rewrite_script(ByteReader input, ByteWriter output, ShiftRule rule);

// A line of the pass's own, for event lines whose length changes; it keeps its
// room from line to line.
struct LineBuffer {
    std::vector<char> text;
    std::size_t length = 0;
};

enum class EventLineChange {
    untimed,   // its fields are not both times: the line is untouched
    in_place,  // both in the ten-character form: rewritten where they stand
    rebuilt,   // the line, retimed, is in the buffer
};

// Retimes the Start (first to second comma) and End (second to third comma, or
// to the end) of an event line, each read only when the whole field is a time.
EventLineChange retime_event_line(char* line, std::size_t length, ShiftRule rule, PassReport& report,
                                  LineBuffer& rebuilt);
