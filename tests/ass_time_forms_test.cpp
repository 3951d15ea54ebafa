// SSA/ASS time fields in the forms real files use: read whole or not at all.
#include <gtest/gtest.h>

#include <string>

#include "expected_texts.h"
#include "harness.h"

TEST(AssTimeForms, FieldsOfAnyWidthMoveAndTheRestAreNamed) {
    Folder folder;
    Outcome outcome = run_vaxlim({fixtures + "/ass-time-forms.ass", folder / "out.ass", "-t+0:00:07.30"});
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("ass-time-forms.plus7.30.ass"));
    EXPECT_EQ(outcome.console,
              summary(fixtures + "/ass-time-forms.ass", folder / "out.ass", "+0:00:07.30") +
                  // a blank Start, "Invalid", and an End of three colons
                  lines_left_unchanged(3, {12, 13, 15}) +
                  // the Start of the last event stops at 9:59:59.99; its two-digit End goes on
                  events_stopped(1, 0));
    EXPECT_EQ(outcome.status, exit_incomplete);
}

TEST(AssTimeForms, TwoOrThreeUntimedLinesAreAllNamed) {
    Folder folder;
    write_file(folder / "in.ass",
               "[Events]\nFormat: Layer, Start, End, Text\nDialogue: 0,0:00:01.00,0:00:02.00,a\n"
               "Dialogue: 0,0:00:01.00,0:00:02.0?,b\n\nComment: 0,x,0:00:02.00,c\n");
    Outcome outcome = run_vaxlim({folder / "in.ass", folder / "out.ass"});
    EXPECT_EQ(outcome.console,
              summary(folder / "in.ass", folder / "out.ass", "+0:00:00.00") + lines_left_unchanged(2, {4, 6}));
    EXPECT_EQ(read_file(folder / "out.ass"),
              "[Events]\r\nFormat: Layer, Start, End, Text\r\nDialogue: 0,0:00:01.00,0:00:02.00,a\r\n"
              "Dialogue: 0,0:00:01.00,0:00:02.0?,b\r\nComment: 0,x,0:00:02.00,c\r\n");
    EXPECT_EQ(outcome.status, exit_incomplete);
    // three: all named, no "..." after them
    write_file(folder / "in.ass", read_file(folder / "in.ass") + "Dialogue: 0,0:00:03.00,later,d\n");
    outcome = run_vaxlim({folder / "in.ass", folder / "out.ass"});
    EXPECT_EQ(outcome.console,
              summary(folder / "in.ass", folder / "out.ass", "+0:00:00.00") + lines_left_unchanged(3, {4, 6, 7}));
}
