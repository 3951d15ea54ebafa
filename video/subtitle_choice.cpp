#include <cctype>

#include "video/subtitle_track.h"

namespace {

bool same_language(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// True when a serves as a reference better than b.
bool better(const TrackInfo& a, const TrackInfo& b) {
    if ((a.events > 0) != (b.events > 0)) return a.events > 0;
    if (a.forced != b.forced) return !a.forced;
    if (a.pictures != b.pictures) return !a.pictures;
    return a.events > b.events;
}

bool taken_by(const TrackInfo& track, const TrackChoice& choice) {
    switch (choice.pick) {
        case TrackPick::best: return track.readable;
        case TrackPick::number: return track.number == choice.number;
        case TrackPick::language: return track.readable && same_language(track.language, choice.language);
    }
    return false;
}

}  // namespace

int choose_track(const std::vector<TrackInfo>& tracks, const TrackChoice& choice) {
    int chosen = -1;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!taken_by(tracks[i], choice)) continue;
        if (chosen < 0 || better(tracks[i], tracks[static_cast<std::size_t>(chosen)])) chosen = static_cast<int>(i);
    }
    return chosen;
}
