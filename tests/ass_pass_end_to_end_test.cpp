// What the SSA/ASS pass keeps and what it reports.
#include <gtest/gtest.h>

#include <string>

#include "expected_texts.h"
#include "harness.h"

// One run with a two-second shift is judged three ways: the written script byte for byte against a
// fixture, the console for its one unchanged line, and the exit status exit_incomplete.
TEST(ScriptPass, KeepsSectionsAfterTheEventsAndReportsUntimedEvents) {
    Folder folder;
    Outcome outcome = run_vaxlim({fixtures + "/sections-after-events.ass", folder / "out.ass", "-t+0:00:02.00"});
    EXPECT_EQ(read_file(folder / "out.ass"), fixture("sections-after-events.plus2.ass"));
    EXPECT_EQ(outcome.console,
              summary(fixtures + "/sections-after-events.ass", folder / "out.ass", "+0:00:02.00") +
                  lines_left_unchanged(1, {10}));
    EXPECT_EQ(outcome.status, exit_incomplete);
}
