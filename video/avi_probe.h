#pragma once
#include "timecode/time_code.h"

// The AVIFile services of Windows, kept to hold the program's own RIFF reader
// to what the platform says about the same files.

struct AviProbe {
    bool found;
    TimeValue duration;  // milliseconds, not negative
};

// The running time of an AVI file's first video stream.
AviProbe probe_avi_with_avifile(const char* name);
