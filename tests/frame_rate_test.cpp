// -r: every time scaled from one frame rate to another, and the rates that are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

TEST(FrameRate, ScalesEveryTimeOfAScriptAndNamesTheRatesAsTyped) {
    struct Case {
        const char* option;
        const char* expected_file;
        const char* source;
        const char* target;
    };
    // The last pair has a ratio of 1, so its times stay as they are. Its summary must still say
    // 25.000 and not 25, which shows that the typed text is repeated rather than the parsed
    // number.
    const Case cases[] = {
        // 1:00:00.00 * 25 / 23.976 = 1:02:33.753..., 1:00:04.00 gives 1:02:37.924...
        {"-r25:23.976", "rate.25-23.976.ass", "25", "23.976"},
        // 1:00:00.00 * 24000 / 1001 / 25 = 0:57:32.547...
        {"-r24000/1001:25", "rate.24000-1001-25.ass", "24000/1001", "25"},
        {"-r25:25.000", "rate.ass", "25", "25.000"},
    };
    for (const Case& c : cases) {
        Folder folder;
        Outcome outcome = run_vaxlim({fixtures + "/rate.ass", folder / "out.ass", c.option});
        EXPECT_EQ(outcome.console, rate_summary(fixtures + "/rate.ass", folder / "out.ass", c.source, c.target))
            << c.option;
        EXPECT_EQ(read_file(folder / "out.ass"), fixture(c.expected_file)) << c.option;
        EXPECT_EQ(outcome.status, exit_finished) << c.option;
    }
}

TEST(FrameRate, RefusesAnythingButTwoPositiveRatesBeforeOpeningAnything) {
    // In turn: no rates, one rate, an empty side, trailing letters, a decimal comma, zero, a zero
    // divisor, a negative rate and a number too large for 64 bits.
    for (const char* option : {"-r", "-r25", "-r25:", "-r:25", "-r25:23.976x", "-r25:23,976", "-r0:25", "-r1/0:25",
                               "-r-25:23.976", "-r25:99999999999999999999"}) {
        Folder folder;
        Outcome outcome = run_vaxlim({fixtures + "/rate.ass", folder / "out.ass", option});
        EXPECT_EQ(outcome.console, bad_rates(option)) << option;
        EXPECT_EQ(outcome.status, exit_error) << option;
        // The input exists here, so a missing output means the option was refused before the
        // output was created.
        EXPECT_FALSE(exists(folder / "out.ass")) << option;
    }
}

TEST(FrameRate, NamesTheBadRateEvenWhenTheInputIsMissing) {
    Folder folder;
    // Both the input and the rate are wrong, and the console must hold the rate's message alone,
    // so the options are checked before the input is opened.
    Outcome outcome = run_vaxlim({folder / "missing.ass", folder / "out.ass", "-r25:"});
    EXPECT_EQ(outcome.console, bad_rates("-r25:"));
    EXPECT_EQ(outcome.status, exit_error);
    EXPECT_FALSE(exists(folder / "out.ass"));
}

TEST(FrameRate, TimesPastTheLargestStopThereWithAWarning) {
    // 9:40:00.00 * 25 / 23.976 = 10:04:46.286..., 9:00:00.00 gives 9:23:03.783...
    const std::string head = "[Events]\r\nFormat: Layer, Start, End, Style, Text\r\n";
    Folder folder;
    // In the first event only the end passes 9:59:59.99. In the second both times do, so it starts
    // and ends at the same moment.
    write_file(folder / "in.ass", head + "Dialogue: 0,9:00:00.00,9:40:00.00,A,end stops\r\n"
                                         "Dialogue: 0,9:40:00.00,9:59:00.00,A,both stop\r\n");
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", "-r25:23.976"});
    EXPECT_EQ(read_file(folder / "out.ass"), head + "Dialogue: 0,9:23:03.78,9:59:59.99,A,end stops\r\n"
                                                    "Dialogue: 0,9:59:59.99,9:59:59.99,A,both stop\r\n");
    // Two events were stopped, and one of them was left with no length.
    EXPECT_EQ(outcome.console, rate_summary(folder / "in.ass", folder / "out.ass", "25", "23.976") +
                                   events_stopped(2, 1));
    EXPECT_EQ(outcome.status, exit_finished);
}

TEST(FrameRate, AnOutputNamedLikeARateIsRefused) {
    // "-r25:" is no value -r takes, but as plainly the option
    for (const char* output : {"-r25:23.976", "-r25:"}) {
        Folder folder;
        write_file(folder / "in.ass", fixture("rate.ass"));
        RunOptions options;
        // The program runs inside the folder so that the output can be given as a bare name. A
        // full path would begin with a slash and could not look like an option.
        options.folder = folder.path();
        Outcome outcome = run_vaxlim({"in.ass", output}, options);
        // a colon never stands in a Windows file's name
        std::string spelled = spelled_apart(windows_leg() ? "" : std::string("./") + output);
        EXPECT_EQ(outcome.console, output_reads_as_option(output) + spelled) << output;
        // The input must be the only name left, so nothing was written under another name either.
        EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"in.ass"}) << output;
        EXPECT_EQ(outcome.status, exit_error) << output;
    }
}
