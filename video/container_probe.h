#pragma once
#include "video/video_probe.h"

// Video files other than AVI, where the build has a reader for them.

// The running time of the whole presentation (all its streams, as a player shows
// it) where the file states it, else the first video stream's; headers only,
// never the whole film. A file not measured
// within the time limit is refused as timed_out.
VideoProbe probe_container_duration(const char* name, int time_limit_ms);
