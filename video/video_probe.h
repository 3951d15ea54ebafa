#pragma once
#include "timecode/time_code.h"

enum class VideoStatus { found, failed, avi_only };

struct VideoProbe {
    VideoStatus status;
    TimeValue duration;  // milliseconds, not negative
};

// The running time of a video file: AVI files by their own headers, other
// containers by the reader the build has, if any.
VideoProbe probe_video_duration(const char* name);
