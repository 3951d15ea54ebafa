#pragma once
#include "bytes/line_pipe.h"

// What a pass over a subtitle file tells the run about what it did and did not do.

constexpr int listed_untimed_lines = 3;

struct PassReport {
    PassStatus status = PassStatus::finished;
    bool no_events_section = false;  // SSA/ASS: no line opened an events section
    bool frame_rate_assumed = false;  // MicroDVD: frames counted at a rate the file does not give
    long untimed_lines = 0;     // lines that should have held times, copied unchanged
    long untimed_line_numbers[listed_untimed_lines] = {};  // the first of them, from 1
    long clamped_events = 0;    // events whose times stopped at the ends of what can be written
    long emptied_events = 0;    // of those, the ones left with no duration
};

void note_untimed_line(PassReport& report, long line_number);
