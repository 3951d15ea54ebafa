/*
 * Runs check_command_line over a table of command lines and compares the slip and the argument
 * position it reports. The loop puts a program name before each row, so positions count from 1 for
 * the first typed argument. Rows with several slips pin down the order of the checks, and others
 * mark the border between a value typed apart and a mere extra argument.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CheckCommandLine, FindsTheFirstSlipThatWouldCostAFile) {
    struct Case {
        // At least two are needed in a row, because check_command_line reads arguments[1] and
        // arguments[2] without looking at the count.
        std::vector<const char*> arguments;  // after the program's name
        bool started_alone;
        CommandSlip slip;
        // 0 both where there is no slip and for outside_console, which concerns no single
        // argument.
        int at;
    };
    // With the name, an input, an output, -r and 25:23.976 make 5 arguments, so the value is at 4.
    // The -a check has no output, so its value is at 3 of 4; -t in the same place is taken for the
    // output and reported at 2.
    const Case cases[] = {
        {{"in.srt", "out.srt"}, false, CommandSlip::none, 0},
        {{"in.srt", "out.srt", "-t+0:00:01.00"}, false, CommandSlip::none, 0},
        {{"in.srt", "out.srt", "-t+0:00:5"}, false, CommandSlip::none, 0},  // its own error, later
        {{"ep1.srt", "-t-0:00:02.50"}, false, CommandSlip::output_like_option, 2},
        {{"-t-0:00:02.50", "ep2.srt", "ep2.fixed.srt"}, false, CommandSlip::input_like_option, 1},
        {{"--help", "out.srt"}, false, CommandSlip::input_like_option, 1},
        {{"in.srt", "/?"}, false, CommandSlip::output_like_option, 2},
        {{"in.srt", "out.srt", "-t+0:00:01.00", "-r25:23.976"}, false, CommandSlip::extra_arguments, 4},
        {{"in.srt", "out.srt", "-x", "-y", "-z"}, false, CommandSlip::extra_arguments, 4},
        {{"in.srt", "out.srt", "ep2.fixed.srt"}, false, CommandSlip::unknown_option, 3},
        {{"in.srt", "out.srt", "-A+ref.srt"}, false, CommandSlip::unknown_option, 3},  // options are small letters
        {{"in.srt", "out.srt", ""}, false, CommandSlip::unknown_option, 3},
        // two files dropped on the program
        {{"basic.ass", "basic.srt"}, true, CommandSlip::outside_console, 0},
        // an option is typed, so someone typed it
        {{"basic.ass", "basic.srt", "-t+0:00:01.00"}, true, CommandSlip::none, 0},
        {{"basic.ass", "basic.srt", "basic.vtt"}, true, CommandSlip::unknown_option, 3},
        {{"-t+0:00:01.00", "-h", "-x", "-y"}, false, CommandSlip::input_like_option, 1},
        {{"in.srt", "-h", "-x", "-y"}, false, CommandSlip::output_like_option, 2},
        // a value typed apart from its option
        {{"in.srt", "out.srt", "-t", "2.5"}, false, CommandSlip::value_apart, 4},
        {{"in.srt", "out.srt", "-t-", "2.5"}, false, CommandSlip::value_apart, 4},
        {{"in.srt", "out.srt", "-a", "ref.srt"}, false, CommandSlip::value_apart, 4},
        {{"in.srt", "out.srt", "-r", "25:23.976"}, false, CommandSlip::value_apart, 4},
        {{"in.srt", "out.srt", "-h", "table.txt"}, false, CommandSlip::value_apart, 4},
        {{"in.srt", "out.srt", "-s", "table.txt"}, false, CommandSlip::value_apart, 4},
        {{"in.srt", "out.srt", "-f", "film.mkv"}, false, CommandSlip::value_apart, 4},
        {{"in.srt", "out.srt", "-f+", "film.mkv"}, false, CommandSlip::value_apart, 4},
        {{"in.srt", "-a", "ref.srt"}, false, CommandSlip::value_apart, 3},  // the check, which takes no output
        // what no value of the option is stays extra
        {{"in.srt", "out.srt", "-t", "2.5x"}, false, CommandSlip::extra_arguments, 4},
        {{"in.srt", "out.srt", "-r", "25"}, false, CommandSlip::extra_arguments, 4},
        {{"in.srt", "out.srt", "-a", "-t+1"}, false, CommandSlip::extra_arguments, 4},
        {{"in.srt", "out.srt", "-a", ""}, false, CommandSlip::extra_arguments, 4},
        {{"in.srt", "out.srt", "-aref.srt", "x.srt"}, false, CommandSlip::extra_arguments, 4},
        {{"in.srt", "-t", "2.5"}, false, CommandSlip::output_like_option, 2},
        {{"in.srt", "-a", "-t+1"}, false, CommandSlip::output_like_option, 2},
    };
    for (const Case& c : cases) {
        // The name's text does not matter, as arguments[0] is not read; it only shifts the rest
        // into place.
        std::vector<const char*> arguments{"vaxlim"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::string label;
        // The label tells which row failed, since all rows share the same two expectations.
        for (const char* argument : c.arguments) label += std::string(argument) + " ";
        CommandCheck check = check_command_line(static_cast<int>(arguments.size()), arguments.data(), c.started_alone);
        // EXPECT and not ASSERT, so one failing row does not hide the rows after it.
        EXPECT_EQ(check.slip, c.slip) << label;
        EXPECT_EQ(check.at, c.at) << label;
    }
}
