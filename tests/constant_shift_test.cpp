// -t: one shift for every event, and the forms of the option that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

TEST(ConstantShift, MovesEveryEventAndPrintsTheSummary) {
    // Back by 2.5 seconds, starts at 1 and 2 seconds would fall to -1.5 and -0.5, so two events
    // are stopped at zero; the 0 says that neither lost its whole duration.
    const std::string clamped = events_stopped(2, 0);
    struct Case {
        // A list and not a single string, so that the last case can pass no option at all.
        std::vector<std::string> options;
        const char* expected_file;
        // The shift as applied, not as typed: -t+4.995 is shown as +0:00:05.00.
        const char* shown_shift;
        std::string warning;
    };
    // Many spellings share one expected file and one shown shift, so a form that is read
    // differently from the others fails on both comparisons.
    const Case cases[] = {
        {{"-t+0:00:05.00"}, "basic.plus5.ass", "+0:00:05.00", ""},
        // the first two events start at 1 and 2 seconds
        {{"-t-0:00:02.50"}, "basic.minus2.5.ass", "-0:00:02.50", clamped},
        {{"-t 0:00:05.00"}, "basic.plus5.ass", "+0:00:05.00", ""},  // any sign but '-' is forward
        {{"-t+00:00:05.00"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t+0.00.05.00"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t+5"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t+0:00:05.0"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t+00:00:05,000"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t+0:00:05"}, "basic.plus5.ass", "+0:00:05.00", ""},  // whole seconds need no fraction
        {{"-t+5s"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t+5000ms"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t-2.5s"}, "basic.minus2.5.ass", "-0:00:02.50", clamped},
        // a script holds hundredths: a finer shift is rounded, halves away from zero
        {{"-t+4.995"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t+0:00:05.004"}, "basic.plus5.ass", "+0:00:05.00", ""},
        {{"-t-2.495"}, "basic.minus2.5.ass", "-0:00:02.50", clamped},
        {{}, "basic.zero.ass", "+0:00:00.00", ""},
    };
    for (const Case& c : cases) {
        Folder folder;
        std::vector<std::string> arguments{fixtures + "/basic.ass", folder / "out.ass"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        Outcome outcome = run_vaxlim(arguments);
        std::string label = c.options.empty() ? "no option" : c.options[0];
        // The warning is joined after the summary, so its place in the console text is checked
        // too; an empty one demands that nothing follows the summary.
        EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", c.shown_shift) + c.warning)
            << label;
        EXPECT_EQ(read_file(folder / "out.ass"), fixture(c.expected_file)) << label;
        EXPECT_EQ(outcome.status, exit_finished) << label;
    }
}

// Some of these are close to accepted forms: -t+5s is read but -t+2.5S is not, whole milliseconds
// are read but 2.5ms is not, and a fraction may have three digits but not four. Sixty minutes are
// refused, not carried into an hour.
TEST(ConstantShift, RefusesAMalformedShiftBeforeOpeningAnything) {
    for (const char* option : {"-t+0.00.05", "-t", "-t+0:0a:05.00", "-t+0:00:05.5000", "-t+9:99:99.99", "-t+0:60:00.00",
                               "-t+100:00:00.00", "-t+0:00:05.00x", "-t2.5", "-t+2.5S", "-t+2.5ms", "-t+.5"}) {
        Folder folder;
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", option});
        EXPECT_EQ(outcome.console, bad_shift(option)) << option;
        EXPECT_EQ(outcome.status, exit_error);
        // An output file here would mean that the run went on past the bad option.
        EXPECT_FALSE(exists(folder / "out.ass"));
    }
}

// The times of SubRip and WebVTT are milliseconds: a shift keeps each of them, and the
// summary shows them, and hours past nine, as they were applied.
TEST(ConstantShift, SubRipAndWebvttKeepEveryMillisecondOfTheShift) {
    struct Case {
        const char* input;
        const char* option;
        const char* shown_shift;
        std::string expected;
    };
    // A bare number is seconds, however large: -t+800 is 800 seconds, 13 minutes 20 seconds, while
    // -t+800ms is 0.8 of one. With -t-0.04 the start goes from 1.000 to 0.960, a step of 40 ms
    // that must be neither lost nor rounded.
    const Case cases[] = {
        {"1\n00:00:01,000 --> 00:00:03,500\nx\n", "-t+0:00:02.345", "+0:00:02.345",
         "1\n00:00:03,345 --> 00:00:05,845\nx\n"},
        {"1\n00:00:01,000 --> 00:00:03,500\nx\n", "-t-0.04", "-0:00:00.040", "1\n00:00:00,960 --> 00:00:03,460\nx\n"},
        {"1\n00:00:01,000 --> 00:00:03,500\nx\n", "-t+10:00:00.00", "+10:00:00.000",
         "1\n10:00:01,000 --> 10:00:03,500\nx\n"},
        {"WEBVTT\n\n00:01.000 --> 00:02.000\nx\n", "-t+2,5", "+0:00:02.500", "WEBVTT\n\n00:03.500 --> 00:04.500\nx\n"},
        {"1\n00:00:01,000 --> 00:00:03,500\nx\n", "-t+800ms", "+0:00:00.800", "1\n00:00:01,800 --> 00:00:04,300\nx\n"},
        {"1\n00:00:01,000 --> 00:00:03,500\nx\n", "-t+2.5s", "+0:00:02.500", "1\n00:00:03,500 --> 00:00:06,000\nx\n"},
        {"1\n00:00:01,000 --> 00:00:03,500\nx\n", "-t+0:01:30", "+0:01:30.000", "1\n00:01:31,000 --> 00:01:33,500\nx\n"},
        {"1\n00:00:01,000 --> 00:00:03,500\nx\n", "-t+800", "+0:13:20.000", "1\n00:13:21,000 --> 00:13:23,500\nx\n"},
    };
    for (const Case& c : cases) {
        Folder folder;
        write_file(folder / "in", c.input);
        Outcome outcome = run_vaxlim({folder / "in", folder / "out", c.option});
        EXPECT_EQ(outcome.console, summary(folder / "in", folder / "out", c.shown_shift)) << c.option;
        EXPECT_EQ(read_file(folder / "out"), c.expected) << c.option;
        EXPECT_EQ(outcome.status, exit_finished) << c.option;
    }
}

// The shell splits "-t +2.5" into two arguments. The run puts them together for the message but
// does not apply the shift, so the user has to write it again.
TEST(ConstantShift, AShiftWrittenApartFromTheOptionIsRefusedWithTheFormToWrite) {
    struct Case {
        std::vector<std::string> options;
        std::string together;
    };
    // The sign may stand with either part: "-t-" and "2.5" give the same kind of message as "-t"
    // and "-0:00:02.50".
    const Case cases[] = {
        {{"-t", "+2.5"}, "-t+2.5"},
        {{"-t", "-0:00:02.50"}, "-t-0:00:02.50"},
        {{"-t-", "2.5"}, "-t-2.5"},
        {{"-t", "2.5"}, "-t+2.5"},  // no sign: forward, as the message shows
    };
    for (const Case& c : cases) {
        Folder folder;
        std::vector<std::string> arguments{fixtures + "/basic.ass", folder / "out.ass"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        Outcome outcome = run_vaxlim(arguments);
        EXPECT_EQ(outcome.errors, shift_apart(c.together)) << c.together;
        // The message goes to the error stream, and even the summary must not have been printed by
        // then.
        EXPECT_EQ(outcome.output, "") << c.together;
        EXPECT_EQ(outcome.status, exit_error) << c.together;
        EXPECT_FALSE(exists(folder / "out.ass")) << c.together;
    }
    // what is no shift after -t is an extra argument, as any second option is
    Folder folder;
    // The argument after -t starts another option, so it cannot be joined to it as a shift; the
    // message lists -r25:24 and leaves -t out.
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-t", "-r25:24"});
    EXPECT_EQ(outcome.errors, extra_arguments("'-r25:24'"));
    EXPECT_EQ(outcome.status, exit_error);
}
