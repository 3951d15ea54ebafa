#include "cli/command_line.h"

#include "cli/options.h"

#include <cstring>

namespace {

bool is_shift_option_alone(const char* argument) {
    return std::strcmp(argument, "-t") == 0 || std::strcmp(argument, "-t+") == 0 || std::strcmp(argument, "-t-") == 0;
}

// Only a shift -t would take, so that another second option is still called extra.
bool is_shift_written_apart(const char* option, const char* shift) {
    if (!is_shift_option_alone(option)) return false;
    OptionRequest joined = parse_option(shift_written_together(option, shift).c_str());
    return joined.kind == OptionKind::time_shift && joined.valid;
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
    if (reads_as_option(arguments[2])) return slip_at(CommandSlip::output_like_option, 2);
    if (argument_count == 5 && is_shift_written_apart(arguments[3], arguments[4])) {
        return slip_at(CommandSlip::shift_apart, 4);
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

std::string shift_written_together(const char* option, const char* shift) {
    bool signed_shift = shift[0] == '+' || shift[0] == '-';
    bool signed_option = option[2] != '\0';
    return std::string(option) + (signed_shift || signed_option ? "" : "+") + shift;
}
