#pragma once
#include <string>

#include "cli/run_settings.h"
#include "video/subtitle_track.h"

// Acts on -a: lists the input's events and the reference's (a subtitle file, a
// film's best subtitle track or, failing that, its speech; or the track or the
// speech that -a's value chose), finds the mapping and makes it the run's rule.
// False when the run must end; the reason has been printed.
bool settle_alignment(RunSettings& settings);

// A share in whole percent, halves up, for the alignment's summary and refusals.
int percent_of(int part, int whole);

// A film's subtitle track as the summary and the list of tracks show it, in UTF-8:
// "eng, 'Full', SubRip, 30 lines".
std::string track_description(const TrackInfo& track);
