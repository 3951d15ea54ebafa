#pragma once
#include <cstdint>

#include "timecode/time_code.h"

// Video files other than AVI, where the build has a reader for them.

enum class ContainerStatus { found, failed, unsupported };

struct ContainerProbe {
    ContainerStatus status;
    TimeValue duration;        // milliseconds, not negative
    std::uint64_t bytes_read;  // how much of the file the probe read
};

// The running time of the first video stream where the file states it, else
// the file's own; headers only, never the whole film.
ContainerProbe probe_container_duration(const char* name);
