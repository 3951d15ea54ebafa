#include "cli/command_line.h"

#include "cli/options.h"

namespace {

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
    if (argument_count > 4) return slip_at(CommandSlip::extra_arguments, 4);
    if (argument_count == 4 && parse_option(arguments[3]).kind == OptionKind::unknown) {
        return slip_at(CommandSlip::unknown_option, 3);
    }
    if (argument_count == 3 && started_alone) return slip_at(CommandSlip::outside_console, 0);
    return CommandCheck();
}
