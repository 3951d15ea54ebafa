#pragma once
#include "bytes/file_problem.h"

// How a reading of a film's subtitle track or sound ended, for the message that follows.
enum class MediaStatus {
    found,                // the cue times were read, or the sound decoded to its end
    file_problem,         // the file could not be opened or read: problem says why
    not_video,            // not a media file the library reads
    unknown_format,       // the system's media library knows no reader for the file
    no_subtitle_track,    // no subtitle track whose times can be read
    no_such_track,        // none of the film's subtitle tracks is the one asked for
    track_not_read,       // the track asked for holds subtitles whose times are not read
    index_without_sub,    // a VobSub index whose .sub is not beside it
    platform_shows_none,  // the system's media library shows no subtitle track: none, or none it can read
    no_audio_stream,
    damaged,              // the headers or the stream cannot be read to the end
    stopped,              // the sink asked to stop
    timed_out,            // the library had not opened the file within the time limit
    library_missing,      // package names the Debian package to install
    not_in_build,         // the build has no media library
};

struct MediaRead {
    MediaStatus status;
    FileProblem problem;
    const char* package;  // for library_missing, else null
    long long part_frames = 0;  // of a film's sound, the frames decoded in parts side by side
    long long resampled_parts = 0;  // of those parts, the ones their decoders resampled too
};

// A film the media library has not opened in this time is refused; a partly
// downloaded file can make a library wait for the rest forever.
constexpr int media_time_limit_ms = 20000;
