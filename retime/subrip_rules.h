#pragma once
#include <cstddef>

#include "retime/cue_lines.h"
#include "retime/format_table.h"
#include "retime/pass.h"

// SubRip: both times of every timing line move by the rule; every other
// byte, line ends included, stays.
PassReport subrip_pass(const PassJob& job);

// The lead's first line that is not blank a timing line, or a cue number and a
// timing line the next: the usual start of a SubRip file.
bool is_subrip_lead(const LeadLines& lead, std::size_t first);
// Some whole line of the lead, from first on, a timing line: cues after text that no other format reads.
bool holds_subrip_timing_line(const LeadLines& lead, std::size_t first);
