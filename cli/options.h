#pragma once
#include <string>

#include "cli/messages.h"
#include "retime/shift_rule.h"
#include "timecode/time_code.h"

// What the optional third argument asks for, read without touching any file.

enum class OptionKind { none, unknown, time_shift, video_shift, soft_table, hard_table, frame_rate, align };

// What follows an option's letter, with nothing between.
enum class OptionValue {
    time,         // a sign and a time
    signed_name,  // a sign or none (forward), then a file's name
    name,         // a file's name
    rates,        // two frame rates, a:b
};

// An option as the parser, the usage screen and the documents know it.
struct OptionEntry {
    char letter;
    OptionKind kind;
    OptionValue value;
    int usage_page;            // of the usage screen, where its lines stand
    const Text* form;          // in the usage line: "-tzh:mm:ss.tt"
    const Text* usage;         // its lines on the usage screen
    const Text* written_apart; // the value typed as the next argument: the one argument it should be
};

// Every option the program takes, in the order the usage line names them.
extern const OptionEntry option_table[];
extern const int option_count;

// Null for a letter that is no option's.
const OptionEntry* find_option(char letter);

struct OptionRequest {
    OptionKind kind = OptionKind::none;
    std::string argument;   // as typed, for the messages
    bool backward = false;  // the sign was '-'
    bool valid = true;      // false: the value cannot be read (the argument is quoted in the error), or a name is missing
    TimeValue shift = 0;    // of -t, not yet signed
    std::string name;       // the video of -f, the table of -s and -h, the reference of -a
    Fraction source_rate = {1, 1};  // of -r, exact, each part at most largest_rate_part
    Fraction target_rate = {1, 1};
    std::string source_rate_text;   // of -r, as typed
    std::string target_rate_text;
};

// Null when there is no third argument.
OptionRequest parse_option(const char* argument);

// True for every argument that reads as an option, valid or not: what parse_option
// knows, --help, --version and /?. Such a name is no file's.
bool reads_as_option(const char* argument);

// The option of the argument when nothing follows its letter, or its sign where it
// takes one ("-a", "-t+", "-f-"): its value may have been typed as the next argument.
// Null otherwise.
const OptionEntry* option_without_value(const char* argument);

// "-t" and "2.5", "-a" and "ref.srt", as the one argument they were meant to be:
// "-t+2.5", "-aref.srt". A shift or a video without a sign is taken forward.
std::string value_written_together(const char* option, const char* value);
