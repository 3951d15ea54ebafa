// What the SSA/ASS pass keeps and what it reports.
#include <gtest/gtest.h>

#include <string>

#include "expected_texts.h"
#include "harness.h"

TEST(ScriptPass, KeepsSectionsAfterTheEventsAndReportsUntimedEvents) {
    Folder folder;
    Outcome outcome = run_vaxlim({fixtures + "/sections-after-events.ass", folder / "out.ass", "-t+0:00:02.00"});
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("sections-after-events.plus2.ass"));
    EXPECT_EQ(outcome.console,
              summary(fixtures + "/sections-after-events.ass", folder / "out.ass", "+0:00:02.00") +
                  lines_left_unchanged(1, {10}));
    EXPECT_EQ(outcome.status, exit_incomplete);
}

TEST(ScriptPass, WarnsWhenThereIsNoEventsSection) {
    Folder folder;
    write_file(folder / "in.txt", "hello\nworld\n");
    Outcome outcome = run_vaxlim({folder / "in.txt", folder / "out.txt"});
    EXPECT_EQ(outcome.console,
              summary(folder / "in.txt", folder / "out.txt", "+0:00:00.00") + no_events_section(folder / "in.txt"));
    EXPECT_EQ(read_file(folder / "out.txt"), "hello\r\nworld\r\n");
    EXPECT_EQ(outcome.status, exit_incomplete);
}
