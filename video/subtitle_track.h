#pragma once
#include <vector>

#include "timecode/time_code.h"
#include "video/media_read.h"

// The cues of a film's own subtitle track, for lining a subtitle file up with it.

struct SubtitleTrack {
    MediaRead read;
    std::vector<EventTimes> cues;  // milliseconds from the film's start, in order of their starts
};

// The first text subtitle track's cue times, from the container's timing (never
// the text, so an SSA/ASS track gives its packets' times too). Picture subtitles
// (PGS, DVD) are skipped. A film without a text track is no_subtitle_track, and
// the caller may listen to its sound instead.
SubtitleTrack read_subtitle_track(const char* name, int time_limit_ms = media_time_limit_ms);
