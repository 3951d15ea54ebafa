#pragma once
#include <string>

#include "retime/shift_table.h"

struct RunSettings {
    std::string input_name;
    std::string output_name;
    std::string input_console_name;
    std::string output_console_name;
    ShiftMode mode = ShiftMode::plain;
    TimeValue shift = 0;
    ShiftTable table;
    bool table_lines_ignored = false;
    std::string table_name;
};

// Settles the shift from the optional third argument (null when absent).
// False when the run must end; the reason has been printed.
bool decode_option(const char* option, RunSettings& settings);
