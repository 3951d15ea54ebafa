#pragma once
#include "retime/format_table.h"
#include "retime/pass.h"

// MicroDVD: "{start}{end}text", both times in frames of the video, move by the
// rule; every other byte, line ends included, stays. The frames are counted at
// the rate the file's first line gives ("{1}{1}23.976", or "{0}{0}25"), which
// stays as it is; without one, at assumed_frame_rate, and the report says so.
PassReport microdvd_pass(const PassJob& job);

// What most files without a rate line were made for: films on NTSC DVDs, 24000/1001 (23.976).
constexpr Fraction assumed_frame_rate = {24000, 1001};
