#include "cli/options.h"

#include <gtest/gtest.h>

TEST(ParseOption, ReadsEveryFormOfTheThirdArgument) {
    struct Case {
        const char* argument;
        OptionKind kind;
        bool backward;
        bool valid;
        TimeValue shift;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, OptionKind::none, false, true, 0, ""},
        {"-t+0:00:05.00", OptionKind::time_shift, false, true, 5000, ""},
        {"-t-0:01:00.50", OptionKind::time_shift, true, true, 60500, ""},
        {"-t 0:00:05.00", OptionKind::time_shift, false, true, 5000, ""},  // any sign but '-' is forward
        {"-t+0.00.05.00", OptionKind::time_shift, false, true, 5000, ""},  // dots serve as in the tables
        {"-t+0:00.05:00", OptionKind::time_shift, false, true, 5000, ""},
        {"-t+00:00:05.00", OptionKind::time_shift, false, true, 5000, ""},
        {"-t-09:59:59.99", OptionKind::time_shift, true, true, 35999990, ""},
        {"-t+9:59:59.99", OptionKind::time_shift, false, true, 35999990, ""},
        {"-t+10:00:00.00", OptionKind::time_shift, false, false, 0, ""},  // beyond what a time code shows
        {"-t+000:00:05.00", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:00:05.505", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:00:05.00 ", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:00:05.0", OptionKind::time_shift, false, false, 0, ""},
        {"-t+9:99:99.99", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:60:00.00", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:00:60.00", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:59:59.99", OptionKind::time_shift, false, true, 3599990, ""},
        {"-t+0-00-05-00", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:00:05", OptionKind::time_shift, false, false, 0, ""},
        {"-t", OptionKind::time_shift, false, false, 0, ""},
        {"-t+", OptionKind::time_shift, false, false, 0, ""},
        {"-t+0:0a:05.00", OptionKind::time_shift, false, false, 0, ""},
        {"-f+part1.avi", OptionKind::video_shift, false, true, 0, "part1.avi"},
        {"-f-part1.avi", OptionKind::video_shift, true, true, 0, "part1.avi"},
        {"-fpart1.avi", OptionKind::video_shift, false, true, 0, "part1.avi"},
        {"-f+", OptionKind::video_shift, false, true, 0, ""},
        {"-f", OptionKind::video_shift, false, true, 0, ""},
        {"-stable.txt", OptionKind::soft_table, false, true, 0, "table.txt"},
        {"-htable.txt", OptionKind::hard_table, false, true, 0, "table.txt"},
        {"-h", OptionKind::hard_table, false, true, 0, ""},
        {"-x", OptionKind::unknown, false, true, 0, ""},
        {"t+0:00:05.00", OptionKind::unknown, false, true, 0, ""},
        {"-T+0:00:05.00", OptionKind::unknown, false, true, 0, ""},
        {"", OptionKind::unknown, false, true, 0, ""},
        {"-", OptionKind::unknown, false, true, 0, ""},
    };
    for (const Case& c : cases) {
        std::string label = c.argument == nullptr ? "no argument" : c.argument;
        OptionRequest request = parse_option(c.argument);
        EXPECT_EQ(request.kind, c.kind) << label;
        EXPECT_EQ(request.backward, c.backward) << label;
        EXPECT_EQ(request.valid, c.valid) << label;
        if (c.valid) {
            EXPECT_EQ(request.shift, c.shift) << label;
        }
        EXPECT_EQ(request.name, c.name) << label;
        EXPECT_EQ(request.argument, c.argument == nullptr ? "" : c.argument) << label;
    }
}
