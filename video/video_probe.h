#pragma once
#include "bytes/file_problem.h"
#include "timecode/time_code.h"
#include "video/media_read.h"

enum class VideoStatus {
    found,
    file_problem,     // the file could not be opened or read: problem says why
    not_video,        // not a video file
    no_video_stream,  // a video file with no video stream in it
    damaged,          // the headers are cut short or say nothing usable
    unknown_format,   // the system's media library knows no reader for the file
    avi_only,         // the build reads AVI files only
    timed_out,        // the media library had not measured the file within the time limit
    library_missing,  // the build reads containers with a library that cannot be loaded: package names it
};

struct VideoProbe {
    VideoStatus status;
    TimeValue duration;  // milliseconds, not negative
    FileProblem problem;
    const char* package = nullptr;  // for library_missing, the Debian package to install
};

// The running time of a video file: AVI files by their own headers, other
// containers by the reader the build has, if any, within the time limit.
VideoProbe probe_video_duration(const char* name, int time_limit_ms = media_time_limit_ms);
