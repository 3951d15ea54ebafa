#pragma once
#include <string>

#include "cli/options.h"
#include "retime/shift_rule.h"
#include "retime/shift_table.h"
#include "retime/subtitle_format.h"

// What -a lined the times up with, for the summary.
enum class ReferenceKind { subtitles, subtitle_track, speech };

struct AlignmentFound {
    ReferenceKind reference = ReferenceKind::subtitles;
    long speech_spans = 0;
    Fraction ratio = {1, 1};
    double fit = 0;  // the share of input lines that overlap a reference line after the move
};

struct RunSettings {
    std::string input_name;
    std::string output_name;
    OptionRequest request;
    ShiftRule rule;  // what the request came to once its video was probed, its table loaded or its alignment found
    bool table_lines_ignored = false;
    AlignmentFound alignment;
};

// Acts on the request: probes the video, loads the table. False when the run
// must end; the reason has been printed.
bool settle_option(RunSettings& settings);

// The rule made to fit the unit of the input's format, before the summary shows it.
void fit_rule_to_format(RunSettings& settings, SubtitleFormat format);
