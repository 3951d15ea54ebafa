#pragma once
#include <cstddef>

#include "retime/cue_lines.h"
#include "retime/pass.h"

// SubRip: both times of every timing line move by the rule; every other
// byte, line ends included, stays.
PassReport subrip_pass(const PassJob& job);

// A line that is a timing line both of whose times can be read.
bool read_subrip_timing(const char* text, std::size_t length, TimingLine& split, CueTime& start, CueTime& end);
