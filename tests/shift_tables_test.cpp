// -h and -s: shift tables read from a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "expected_texts.h"
#include "harness.h"

// These tests hand the program a table through -h or -s and check the console text, the exit
// status and mostly the output file. A table line pairs a time with the time it moves to, so
// 0:01:00.00 - 0:01:02.00 means two seconds at that point. The program lists the points it read,
// numbered from 00, which lets a test see how a line was understood as well as what it did to the
// subtitles. Besides good tables there are tables with no points, too many points or a line that
// is refused.
TEST(ShiftTables, MoveEachEventByTheRuleAtItsStart) {
    struct Case {
        const char* option;
        const char* expected_file;
        std::string title;
    };
    const Case cases[] = {
        {"-h", "basic.hard.ass", hard_table_title},
        {"-s", "basic.soft.ass", soft_table_title},
    };
    for (const Case& c : cases) {
        Folder folder;
        // The option and the table's path form one argument with no space between. Both cases use
        // the same table, so the option alone accounts for the different titles and expected
        // files.
        Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", c.option + fixtures + "/table-a.txt"});
        EXPECT_EQ(outcome.console, table_summary(fixtures + "/basic.ass", folder / "out.ass", c.title,
                                                 "00: 0:01:00.00 - 0:01:02.00\n01: 0:02:00.00 - 0:02:06.00\n"))
            << c.option;
        EXPECT_EQ(read_file(folder / "out.ass"), fixture(c.expected_file)) << c.option;
        EXPECT_EQ(outcome.status, exit_finished) << c.option;
    }
}

TEST(ShiftTables, ATableWithoutPointsRunsWithoutShift) {
    Folder folder;
    // One empty line and one of two spaces, both ending in CR LF: blank lines are passed over,
    // which leaves no points at all.
    write_file(folder / "table.txt", "\r\n  \r\n");
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-s" + (folder / "table.txt")});
    // The plain summary is expected here, with a zero shift and no table title or listing.
    EXPECT_EQ(outcome.console, summary(fixtures + "/basic.ass", folder / "out.ass", "+0:00:00.00"));
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("basic.zero.ass"));
    EXPECT_EQ(outcome.status, exit_finished);
}

TEST(ShiftTables, ListFiftyPointsAndWarnOfTheRest) {
    Folder folder;
    std::string table;
    // Sixty lines, one for each minute from 0:00 to 0:59; i = 7 gives "0:07:00.00 - 0:00:00.00".
    // The left times must rise, because a table that goes back is refused.
    for (int i = 0; i < 60; ++i) table += "0:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00.00 - 0:00:00.00\n";
    write_file(folder / "table.txt", table);
    Outcome outcome = run_vaxlim({fixtures + "/basic.ass", folder / "out.ass", "-h" + (folder / "table.txt")});
    std::string listing;
    for (int i = 0; i < 50; ++i) {
        // A row takes 28 characters and the closing null, so 40 is enough.
        char row[40];
        std::snprintf(row, sizeof row, "%02d: 0:%02d:00.00 - 0:00:00.00\n", i, i);
        listing += row;
    }
    // The listing ends with row 49, at 0:49:00.00, and the warning comes after it. A warning does
    // not fail the run.
    EXPECT_EQ(outcome.console, table_summary(fixtures + "/basic.ass", folder / "out.ass", hard_table_title, listing) +
                                   table_too_long(folder / "table.txt"));
    EXPECT_EQ(outcome.status, exit_finished);
}

TEST(ShiftTables, ABadTableEndsTheRunBeforeAnyScriptIsOpened) {
    struct Case {
        const char* content;  // null: no such file
        // A function and not a finished text, because the table's path is known only once the loop
        // has made its folder.
        std::string (*message)(const std::string& table);
    };
    const Case cases[] = {
        {nullptr, [](const std::string& table) { return cannot_open_table(table, because_missing); }},
        {"0:01:00.00 - 0:01:02.00\nsee the notes\n",
         [](const std::string& table) { return table_line_unreadable(table, 2); }},
        {"0:02:00.00 - 0:02:06.00\n\n0:01:00.00 - 0:01:02.00\n",
         [](const std::string& table) { return table_goes_back(table, 3); }},
    };
    for (const Case& c : cases) {
        Folder folder;
        if (c.content) write_file(folder / "table.txt", c.content);
        // The input is missing too, so if the script were opened first, its error would show up in
        // place of the table's.
        Outcome outcome = run_vaxlim({folder / "missing.ass", folder / "out.ass", "-s" + (folder / "table.txt")});
        EXPECT_EQ(outcome.console, c.message(folder / "table.txt"));
        EXPECT_EQ(outcome.status, exit_error);
        EXPECT_FALSE(exists(folder / "out.ass"));
    }
}

// Table A written in other hands' forms moves every format as table A does; a script
// takes its points in hundredths, the others in milliseconds.
TEST(ShiftTables, TheWrittenFormsOfATableLineMoveAsTheOldColumnsDo) {
    struct Case {
        const char* input;
        const char* table;
        const char* expected_file;  // none where only one line tells
        const char* points;
    };
    // Arrows, hyphens, tabs and plain spaces all part the two times, and text after them is
    // ignored. A bare number counts seconds: 120 and 126 are listed as 0:02:00.000 and
    // 0:02:06.000.
    const Case cases[] = {
        {"basic.srt", "00:01:00,000 -> 00:01:02.0\n  120\t\t126 the second part\n", "basic.hard.srt",
         "00: 0:01:00.000 - 0:01:02.000\n01: 0:02:00.000 - 0:02:06.000\n"},
        {"basic.vtt", "0:01:00.00-0:01:02.00\n0:02:00.00 0:02:06.00\n", "basic.hard.vtt",
         "00: 0:01:00.000 - 0:01:02.000\n01: 0:02:00.000 - 0:02:06.000\n"},
        // 60.004 s and 62.005 s: the nearest hundredths, halves away from zero
        {"basic.ass", "0:01:00.004 - 0:01:02.005\n00:02:00,000 -> 00:02:06,000\n", nullptr,
         "00: 0:01:00.00 - 0:01:02.01\n01: 0:02:00.00 - 0:02:06.00\n"},
    };
    for (const Case& c : cases) {
        Folder folder;
        write_file(folder / "table.txt", c.table);
        const std::string input = fixtures + "/" + c.input;
        // The output is named plain "out", so its name tells nothing of the format.
        Outcome outcome = run_vaxlim({input, folder / "out", "-h" + (folder / "table.txt")});
        EXPECT_EQ(outcome.console, table_summary(input, folder / "out", hard_table_title, c.points)) << c.input;
        EXPECT_EQ(outcome.status, exit_finished) << c.input;
        if (c.expected_file != nullptr) {
            EXPECT_EQ(read_file(folder / "out"), fixture(c.expected_file)) << c.input;
        } else {  // the event at the first point moves by its 2.01 s
            // Points are rounded before they are subtracted: 62.01 - 60.00 = 2.01. Subtracting
            // first would give 62.005 - 60.004 = 2.001, and the event would start at 0:01:02.00.
            EXPECT_NE(read_file(folder / "out").find("Dialogue: 0,0:01:02.01,0:01:04.51,Default"), std::string::npos);
        }
    }
}
