#pragma once
#include <string>

#include "cli/options.h"
#include "retime/shift_rule.h"
#include "retime/shift_table.h"
#include "retime/subtitle_format.h"
#include "video/subtitle_track.h"

// What -a lined the times up with, for the summary.
enum class ReferenceKind { subtitles, subtitle_track, speech };

struct AlignmentFound {
    ReferenceKind reference = ReferenceKind::subtitles;
    std::string reference_name;  // -a's value without the choice of a track or the speech
    TrackInfo track;             // of a subtitle_track
    long speech_spans = 0;
    Fraction ratio = {1, 1};
    bool listed_ratio = true;
    int lines = 0;   // input lines that vote
    int close = 0;   // of them, lined up with the reference after the move
    int chance = 0;  // the most that chance lines up
    int outside = 0;  // voting lines mapped outside the reference's time
};

struct RunSettings {
    std::string input_name;
    std::string output_name;
    OptionRequest request;
    ShiftRule rule;  // what the request came to once its video was probed, its table loaded or its alignment found
    bool table_lines_ignored = false;
    AlignmentFound alignment;
    // Other files are worked on at once, one a processor: the pass takes no helper threads and
    // a film's sound one decoder, as what they would measure is the other files' work.
    bool side_by_side = false;
};

// Acts on the request: probes the video, loads the table. False when the run
// must end; the reason has been printed.
bool settle_option(RunSettings& settings);
// False, and the message printed, for -f, -s, -h or -a without a file's name: else the
// file '' would be looked for. Before anything is opened, for a file or a folder.
bool has_name_it_needs(const OptionRequest& request);

// The rule made to fit the unit of the input's format, before the summary shows it.
void fit_rule_to_format(RunSettings& settings, SubtitleFormat format);
