/*
 * Answers a request for cues with not_in_build and empty lists, without opening the file.
 */
#include "video/subtitle_track.h"

SubtitleTrack read_subtitle_track(const char*, const TrackChoice&, int) {
    return SubtitleTrack{MediaRead{MediaStatus::not_in_build, FileProblem(), nullptr}, {}, {}, {}};
}
