#pragma once
#include <string>

#include "cli/options.h"
#include "retime/shift_rule.h"
#include "retime/shift_table.h"
#include "retime/subtitle_format.h"

struct RunSettings {
    std::string input_name;
    std::string output_name;
    OptionRequest request;
    ShiftRule rule;  // what the request came to once its video was probed or its table loaded
    bool table_lines_ignored = false;
};

// Acts on the request: probes the video, loads the table. False when the run
// must end; the reason has been printed.
bool settle_option(RunSettings& settings);

// The rule made to fit the unit of the input's format, before the summary shows it.
void fit_rule_to_format(RunSettings& settings, SubtitleFormat format);
