#pragma once
#include <cstdint>

#include "video/video_probe.h"

// Video files other than AVI, where the build has a reader for them.

struct ContainerProbe {
    VideoProbe video;
    std::uint64_t bytes_read;  // how much of the file the probe read, where the reader tells
};

// The running time of the first video stream where the file states it, else
// the file's own; headers only, never the whole film.
ContainerProbe probe_container_duration(const char* name);
