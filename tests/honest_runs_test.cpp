// A run says what it did not do, or may not have been meant to do, and its exit status says it too.
#include <gtest/gtest.h>

#include <string>

#include "expected_texts.h"
#include "harness.h"

namespace {

const std::string events_head = "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

// Start and end are put in as given, so the same helper writes both the input and the expected
// lines.
std::string dialogue(const std::string& start, const std::string& end, const std::string& text) {
    return "Dialogue: 0," + start + "," + end + ",Default,,0,0,0,," + text + "\r\n";
}

}  // namespace

TEST(HonestRuns, EventsStoppedAtTheEndsOfTheRangeAreCounted) {
    struct Case {
        const char* shift;
        std::string input;
        std::string expected;
        std::string warning;
    };
    // Shifted back by two seconds, 0:00:01.00-0:00:02.00 becomes 0-0 and is emptied, while
    // 0:00:01.00-0:00:05.00 keeps three seconds. The event that was 0-0 from the start is counted
    // as stopped but not as emptied, hence 3 and 1. Shifted forward by 9:59:00.00, an end of
    // 0:00:59.99 lands exactly on 9:59:59.99, the largest time, and is not counted as stopped. An
    // end of 0:01:30.00 would pass it and is.
    const Case cases[] = {
        {"-t-0:00:02.00",
         dialogue("0:00:01.00", "0:00:02.00", "emptied") + dialogue("0:00:01.00", "0:00:05.00", "shortened") +
             dialogue("0:00:03.00", "0:00:04.00", "moved") + dialogue("0:00:00.00", "0:00:00.00", "empty before"),
         dialogue("0:00:00.00", "0:00:00.00", "emptied") + dialogue("0:00:00.00", "0:00:03.00", "shortened") +
             dialogue("0:00:01.00", "0:00:02.00", "moved") + dialogue("0:00:00.00", "0:00:00.00", "empty before"),
         events_stopped(3, 1)},
        {"-t+9:59:00.00",
         dialogue("0:00:30.00", "0:01:30.00", "shortened") + dialogue("0:01:00.00", "0:02:00.00", "emptied") +
             dialogue("0:00:00.00", "0:00:59.99", "moved"),
         dialogue("9:59:30.00", "9:59:59.99", "shortened") + dialogue("9:59:59.99", "9:59:59.99", "emptied") +
             dialogue("9:59:00.00", "9:59:59.99", "moved"),
         events_stopped(2, 1)},
        {"-t+0:00:02.00", dialogue("0:00:01.00", "0:00:02.00", "moved"), dialogue("0:00:03.00", "0:00:04.00", "moved"),
         ""},
    };
    for (const Case& c : cases) {
        Folder folder;
        write_file(folder / "in.ass", events_head + c.input);
        Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", c.shift});
        // Adding 2 steps over the "-t", so "-t-0:00:02.00" leaves "-0:00:02.00", the shift as the
        // summary shows it.
        EXPECT_EQ(outcome.console, summary(folder / "in.ass", folder / "out.ass", c.shift + 2) + c.warning) << c.shift;
        EXPECT_EQ(read_file(folder / "out.ass"), events_head + c.expected) << c.shift;
        EXPECT_EQ(outcome.status, exit_finished) << c.shift;  // every event moved as far as it can
    }
}

TEST(HonestRuns, AHardTableOfOnePointWarnsThatItMovesNothing) {
    struct Case {
        const char* option;
        std::string title;
        std::string warning;
    };
    // Both options read the same table, whose one point maps 0:00:01.00 to 0:00:02.00. With -h the
    // event stays where it is and a warning follows the summary; with -s it moves by one second
    // and there is no warning.
    const Case cases[] = {
        {"-h", hard_table_title, one_point_hard_table},
        {"-s", soft_table_title, ""},  // one point moves every event by its difference
    };
    for (const Case& c : cases) {
        Folder folder;
        write_file(folder / "table.txt", "0:00:01.00 - 0:00:02.00\n");
        write_file(folder / "in.ass", events_head + dialogue("0:00:01.00", "0:00:02.00", "first"));
        // The table's path is joined to the option letter, with no space between them.
        Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass", c.option + (folder / "table.txt")});
        const std::string points = "00: 0:00:01.00 - 0:00:02.00\n";
        EXPECT_EQ(outcome.console, table_summary(folder / "in.ass", folder / "out.ass", c.title, points) + c.warning)
            << c.option;
        // The presence of a warning also decides the expected file: a case that warns expects its
        // event unmoved.
        std::string moved = c.warning.empty() ? dialogue("0:00:02.00", "0:00:03.00", "first")
                                              : dialogue("0:00:01.00", "0:00:02.00", "first");
        EXPECT_EQ(read_file(folder / "out.ass"), events_head + moved) << c.option;
        EXPECT_EQ(outcome.status, exit_finished) << c.option;
    }
}

TEST(HonestRuns, LinesLeftUnchangedEndInStatusThreeAndAnUnknownOptionWritesNothing) {
    Folder folder;
    write_file(folder / "in.ass", events_head + dialogue("0:00:01.00", "0:00:02.00", "kept") +
                                      "Dialogue: 0,soon,later,Default,,0,0,0,,untimed\r\n");
    // With no option the run is a shift by zero, which the summary shows as +0:00:00.00.
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass"});
    EXPECT_EQ(outcome.console, summary(folder / "in.ass", folder / "out.ass", "+0:00:00.00") +
                                   lines_left_unchanged(1, {4}));
    // With a zero shift even the good event keeps its times, so the whole output must equal the
    // input, including the line that could not be read.
    EXPECT_EQ(read_file(folder / "out.ass"), read_file(folder / "in.ass"));
    EXPECT_EQ(outcome.status, exit_incomplete);
    // asked for what it cannot read, the run does not go on with less
    outcome = run_vaxlim({folder / "in.ass", folder / "other.ass", "--shift=+0:00:05.00"});
    EXPECT_EQ(outcome.console, unknown_option("--shift=+0:00:05.00"));
    // This name is new in the folder, so a file left by the first run cannot hide a write by the
    // second.
    EXPECT_FALSE(exists(folder / "other.ass"));
    EXPECT_EQ(outcome.status, exit_error);
}

TEST(HonestRuns, AVideoNamedWithoutASignShiftsForward) {
    Folder folder;
    // The path follows -f directly, where a sign could stand. The result must be the same as a
    // forward shift of one second.
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-f" + fixtures + "/video/25fps.avi"});
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", "+0:00:01.00"));
    // One event is looked for instead of the whole file: it shows that the times really moved, and
    // that the Cyrillic text came through unchanged.
    EXPECT_NE(read_file(folder / "out.ass").find("Dialogue: 0,0:00:02.00,0:00:04.50,Default,,0,0,0,,Привет"),
              std::string::npos);
    EXPECT_EQ(outcome.status, exit_finished);
}
