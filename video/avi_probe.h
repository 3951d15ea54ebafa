#pragma once
#include "timecode/time_code.h"

struct AviProbe {
    bool found;
    TimeValue duration;  // milliseconds, not negative
};

// The running time of an AVI file's first video stream.
AviProbe probe_avi_duration(const char* name);
