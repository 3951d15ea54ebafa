#pragma once
#include "retime/format_table.h"
#include "retime/pass.h"

// WebVTT: both times of every cue, and the timestamps in its text, move by the
// rule's shift for the cue's start; every other byte, line ends included, stays.
PassReport webvtt_pass(const PassJob& job);

// The first line "WEBVTT", alone or followed by a blank and more; it needs not be whole.
bool is_webvtt_lead(const LeadLines& lead, std::size_t first);
