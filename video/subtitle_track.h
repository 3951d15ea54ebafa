#pragma once
#include <string>
#include <vector>

#include "timecode/time_code.h"
#include "video/media_read.h"

// The cues of a film's own subtitle track, for lining a subtitle file up with it.

// Which track: the best, or the one asked for by its number or its language.
enum class TrackPick { best, number, language };

struct TrackChoice {
    TrackPick pick = TrackPick::best;
    int number = 0;        // counting the film's subtitle tracks from 1, as players show them
    std::string language;  // ISO 639-1 or -2, either standing for the other, letter case aside
};

struct TrackInfo {
    int number = 0;
    std::string language;  // as the film states it, or empty
    std::string title;
    std::string codec;     // the format's usual name: SubRip, ASS, PGS, VobSub, DVB...
    bool pictures = false;
    bool forced = false;   // only the signs and the lines in another language
    bool readable = false;  // text, or pictures whose display times can be read
    int events = 0;
};

struct SubtitleTrack {
    MediaRead read;
    std::vector<EventTimes> cues;  // milliseconds from the film's start, in order of their starts
    TrackInfo used;                // the track the cues are of
    std::vector<TrackInfo> tracks;  // every subtitle track of the film, for the list when no_such_track
};

// The chosen track's cue times, from the container's timing (never the text, so an SSA/ASS
// track gives its packets' times too), or for picture subtitles (PGS, VobSub, DVB) from the
// packets' own display times. A film without a track is no_subtitle_track, and the caller may
// listen to its sound instead; one without the track asked for is no_such_track.
SubtitleTrack read_subtitle_track(const char* name, const TrackChoice& choice = TrackChoice(),
                                  int time_limit_ms = media_time_limit_ms);

// The index in tracks of the one the choice takes, or -1. The best is readable, has cues, is
// not forced, is text rather than pictures and has the most cues, in that order; the first of equals.
int choose_track(const std::vector<TrackInfo>& tracks, const TrackChoice& choice);

// What the choice comes to among the tracks read: found, with chosen its index, or why none
// is taken. A film whose tracks are all empty has none (given as none: the platform's way of
// saying there is no track), and the caller may listen instead.
MediaStatus take_track(const std::vector<TrackInfo>& tracks, const TrackChoice& choice, MediaStatus none, int& chosen);
