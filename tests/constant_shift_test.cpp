// -t: one shift for every event, and the forms of the option that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

TEST(ConstantShift, MovesEveryEventAndPrintsTheSummary) {
    const std::string clamped = events_stopped(2, 0);
    struct Case {
        std::vector<std::string> options;
        const char* expected_file;
        const char* shown_shift;
        std::string warning;
    };
    const Case cases[] = {
        {{"-t+0:00:05.00"}, "basic.plus5.ass", "+0:00:05.00", ""},
        // the first two events start at 1 and 2 seconds
        {{"-t-0:00:02.50"}, "basic.minus2.5.ass", "-0:00:02.50", clamped},
        {{"-t 0:00:05.00"}, "basic.plus5.ass", "+0:00:05.00", ""},  // any sign but '-' is forward
        {{"-t+00:00:05.00"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t+0.00.05.00"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{}, "basic.zero.ass", "+0:00:00.00", ""},
    };
    for (const Case& c : cases) {
        Folder folder;
        std::vector<std::string> arguments{fixtures + "/basic.ass", folder / "out.ass"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        Outcome outcome = run_vaxlim(arguments);
        std::string label = c.options.empty() ? "no option" : c.options[0];
        EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", c.shown_shift) + c.warning)
            << label;
        EXPECT_EQ(read_file(folder / "out.ass"), fixture(c.expected_file)) << label;
        EXPECT_EQ(outcome.status, exit_finished) << label;
    }
}

TEST(ConstantShift, RefusesAMalformedShiftBeforeOpeningAnything) {
    for (const char* option : {"-t+0:00:05", "-t", "-t+0:0a:05.00", "-t+0:00:05.0", "-t+0:00:05.505", "-t+9:99:99.99",
                               "-t+0:60:00.00", "-t+10:00:00.00", "-t+0:00:05.00x"}) {
        Folder folder;
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", option});
        EXPECT_EQ(outcome.console, bad_shift(option)) << option;
        EXPECT_EQ(outcome.status, exit_error);
        EXPECT_FALSE(exists(folder / "out.ass"));
    }
}
