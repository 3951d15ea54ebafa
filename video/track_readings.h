#pragma once
// What the platforms' track readers share, over a record of their own for each track, which
// holds at least `info`, `pictures` and `cues`.
#include <utility>
#include <vector>

#include "video/picture_subtitles.h"
#include "video/subtitle_track.h"

// Once the film is read: picture tracks' display times made cues, and every track's counted.
template <typename Reading>
void finish_track_readings(std::vector<Reading>& readings) {
    for (Reading& reading : readings) {
        if (reading.info.pictures) reading.cues = finish_picture_cues(reading.pictures);
        reading.info.events = static_cast<int>(reading.cues.size());
    }
}

// Every track listed, and the one the choice takes used, its cues moved to the result;
// `none` where no track could be taken.
template <typename Reading>
MediaStatus take_chosen(std::vector<Reading>& readings, const TrackChoice& choice, MediaStatus none,
                        SubtitleTrack& track) {
    for (const Reading& reading : readings) track.tracks.push_back(reading.info);
    int chosen;
    MediaStatus status = take_track(track.tracks, choice, none, chosen);
    if (chosen < 0) return status;
    Reading& reading = readings[static_cast<std::size_t>(chosen)];
    track.used = reading.info;
    if (status == MediaStatus::found) track.cues = std::move(reading.cues);
    return status;
}
