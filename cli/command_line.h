#pragma once
#include <string>

// The slips of the command line that would cost a file, found before anything is opened.

enum class CommandSlip {
    none,
    input_like_option,   // the option was typed first
    output_like_option,  // the output's name was forgotten
    extra_arguments,     // options are not combined
    value_apart,         // an option, then its value as the next argument
    unknown_option,
    outside_console,     // files dropped on the program: what it would write was never asked for
};

struct CommandCheck {
    CommandSlip slip = CommandSlip::none;
    int at = 0;  // the argument concerned; of extra arguments, the first; of a value apart, the value
};

// The arguments as main has them, at least three. started_alone: the program has a
// console of its own, as when started from a file manager.
CommandCheck check_command_line(int argument_count, const char* const* arguments, bool started_alone);

// An input and an -a option alone: the mapping is found and shown, and nothing is written.
bool is_alignment_check(int argument_count, const char* const* arguments);
