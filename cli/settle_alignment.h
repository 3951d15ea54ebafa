#pragma once
#include <string>
#include <vector>

#include "cli/run_settings.h"
#include "retime/event_times.h"
#include "video/audio_decode.h"
#include "video/subtitle_track.h"

// Acts on -a: lists the input's events and the reference's (a subtitle file, a
// film's best subtitle track or, failing that, its speech; or the track or the
// speech that -a's value chose), finds the mapping and makes it the run's rule.
// False when the run must end; the reason has been printed.
bool settle_alignment(RunSettings& settings);

// A reference's times, read once for many inputs.
struct AlignmentReference {
    std::vector<EventTimes> times;
    std::vector<bool> votes;  // of a subtitle file's events; a track's cues and speech all vote
    AlignmentFound found;     // what it is, before any input is lined up with it
};

// -a's value read: the reference it names, or the track or the speech of it that it chose;
// a film's sound decoded as the share says. False when it cannot be read; the reason has been printed.
bool read_alignment_reference(const OptionRequest& request, AlignmentReference& reference,
                              DecoderShare share = idle_decoders);

// As settle_alignment, with a reference already read.
bool settle_alignment_with(RunSettings& settings, const AlignmentReference& reference);

// A share in whole percent, halves up, for the alignment's summary and refusals.
int percent_of(int part, int whole);

// A film's subtitle track as the summary and the list of tracks show it, in UTF-8:
// "eng, 'Full', SubRip, 30 lines".
std::string track_description(const TrackInfo& track);
