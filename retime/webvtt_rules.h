#pragma once
#include "retime/pass.h"

// WebVTT: both times of every cue, and the timestamps in its text, move by the
// rule's shift for the cue's start; every other byte, line ends included, stays.
PassReport webvtt_pass(const PassJob& job);
