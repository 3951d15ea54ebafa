#pragma once
#include <string>

#include "retime/shift_rule.h"
#include "timecode/time_code.h"

// What the optional third argument asks for, read without touching any file.

enum class OptionKind { none, unknown, time_shift, video_shift, soft_table, hard_table, frame_rate, align };

struct OptionRequest {
    OptionKind kind = OptionKind::none;
    std::string argument;   // as typed, for the messages
    bool backward = false;  // the sign was '-'
    bool valid = true;      // false: the value cannot be read (the argument is quoted in the error)
    TimeValue shift = 0;    // of -t, not yet signed
    std::string name;       // the video of -f, the table of -s and -h, the reference of -a
    Fraction source_rate = {1, 1};  // of -r, exact, each part at most largest_rate_part
    Fraction target_rate = {1, 1};
    std::string source_rate_text;   // of -r, as typed
    std::string target_rate_text;
};

// The letters after '-' that parse_option takes; any other means no shift.
inline constexpr char option_letters[] = "tfshra";

// Null when there is no third argument.
OptionRequest parse_option(const char* argument);

// True for every argument that reads as an option, valid or not: what parse_option
// knows, --help, --version and /?. Such a name is no file's.
bool reads_as_option(const char* argument);
