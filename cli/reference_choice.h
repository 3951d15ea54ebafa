#pragma once
#include <string>

#include "video/subtitle_track.h"

// What -a's value names: a reference, and in a film which of its tracks or its speech, written
// before the name and a colon: -a2:film.mkv, -aeng:film.mkv, -aspeech:film.mkv. A choice is a
// number, two or three letters or "speech"; a single letter is a Windows drive (-aC:\film.mkv).
struct ReferenceChoice {
    bool chosen = false;  // a track or the speech was asked for
    bool speech = false;
    TrackChoice track;
    std::string text;  // the choice as written, for the messages
    std::string name;  // the reference's file name
};

ReferenceChoice read_reference_choice(const std::string& value);
