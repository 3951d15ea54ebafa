#include "align/scores.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Scores, ALineIsCloseWhereItsStartOrEndMeetsTheReferencesWithinReach) {
    // one reference line, 10.0 s to 12.0 s
    Reference made = make_reference({{10000, 12000}, {30000, 31000}}, {}, false);
    struct Case {
        Time start, end;
        bool votes;
        bool close;
    };
    const Case cases[] = {
        {10000, 12000, true, true},   // as the reference
        {10149, 13000, true, true},   // its start 149 ms late, under the reach of 150
        {10150, 13000, true, false},  // at the reach, and its end meets nothing
        {8000, 11851, true, true},    // its end 149 ms early
        {10000, 12000, false, false}, // a line that does not vote is never close
        {20000, 21000, true, false},  // between the lines
    };
    for (const Case& c : cases) {
        TimedLine line{{c.start, c.end}, c.votes};
        EXPECT_EQ(is_close(made, line, 0), c.close) << c.start << "-" << c.end;
        // a shift is the same as the line moved
        EXPECT_EQ(is_close(made, TimedLine{{c.start - 5000, c.end - 5000}, c.votes}, 5000), c.close) << c.start;
    }
}

TEST(Scores, AgainstSpeechOnlyTheStartCounts) {
    Reference made = make_reference({{10000, 15000}}, {}, true);
    EXPECT_TRUE(is_close(made, TimedLine{{10199, 11000}, true}, 0));
    EXPECT_FALSE(is_close(made, TimedLine{{10200, 11000}, true}, 0));
    EXPECT_FALSE(is_close(made, TimedLine{{12000, 15000}, true}, 0));  // ends with the span, starts within it
    // a line's score falls straight from 1 at the span's start to none at 200 ms
    EXPECT_DOUBLE_EQ(line_value(made, TimedLine{{10100, 11000}, true}, 0), 0.5);
}

TEST(Scores, AReferenceLineThatDoesNotVoteIsNotThere) {
    Reference made = make_reference({{10000, 12000}, {20000, 22000}}, {true, false}, false);
    EXPECT_EQ(made.lines, 1);
    EXPECT_FALSE(is_close(made, TimedLine{{20000, 22000}, true}, 0));
    EXPECT_DOUBLE_EQ(line_value(made, TimedLine{{20000, 22000}, true}, 0), 0);
    // overlap over the longer of the two, and half a point for each edge that meets: 1 + 0.5 + 0.5
    EXPECT_DOUBLE_EQ(line_value(made, TimedLine{{10000, 12000}, true}, 0), 2);
}
