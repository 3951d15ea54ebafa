#include "cli/command_line.h"

#include "cli/options.h"

namespace {

// An option without its value, then what it would take: another option after it is still called extra.
bool is_value_written_apart(const char* option, const char* value) {
    if (option_without_value(option) == nullptr || reads_as_option(value)) return false;
    return parse_option(value_written_together(option, value).c_str()).valid;
}

CommandCheck slip_at(CommandSlip slip, int at) {
    CommandCheck check;
    check.slip = slip;
    check.at = at;
    return check;
}

}  // namespace

// The names first: an option typed before them makes every later argument look wrong.
CommandCheck check_command_line(int argument_count, const char* const* arguments, bool started_alone) {
    if (reads_as_option(arguments[1])) return slip_at(CommandSlip::input_like_option, 1);
    // The check of -a takes no output: its reference typed apart is no output's name.
    if (argument_count == 4 && parse_option(arguments[2]).kind == OptionKind::align &&
        is_value_written_apart(arguments[2], arguments[3])) {
        return slip_at(CommandSlip::value_apart, 3);
    }
    if (reads_as_option(arguments[2])) return slip_at(CommandSlip::output_like_option, 2);
    if (argument_count == 5 && is_value_written_apart(arguments[3], arguments[4])) {
        return slip_at(CommandSlip::value_apart, 4);
    }
    if (argument_count > 4) return slip_at(CommandSlip::extra_arguments, 4);
    if (argument_count == 4 && parse_option(arguments[3]).kind == OptionKind::unknown) {
        return slip_at(CommandSlip::unknown_option, 3);
    }
    if (argument_count == 3 && started_alone) return slip_at(CommandSlip::outside_console, 0);
    return CommandCheck();
}

bool is_alignment_check(int argument_count, const char* const* arguments) {
    return argument_count == 3 && !reads_as_option(arguments[1]) && parse_option(arguments[2]).kind == OptionKind::align;
}
