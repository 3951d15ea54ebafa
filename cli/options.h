#pragma once
#include <string>

#include "timecode/time_code.h"

// What the optional third argument asks for, read without touching any file.

enum class OptionKind { none, unknown, time_shift, video_shift, soft_table, hard_table };

struct OptionRequest {
    OptionKind kind = OptionKind::none;
    std::string argument;   // as typed, for the messages
    bool backward = false;  // the sign was '-'
    bool valid = true;      // false: the value cannot be read (the argument is quoted in the error)
    TimeValue shift = 0;    // of -t, not yet signed
    std::string name;       // the video of -f, the table of -s and -h
};

// Null when there is no third argument.
OptionRequest parse_option(const char* argument);
