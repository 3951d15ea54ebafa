#include "align/trust.h"

#include <gtest/gtest.h>

#include <vector>

#include "align/scores.h"
#include "align/test_dialogue.h"

TEST(Trust, TheLeastTrustedCloseLinesExceedChanceByEightATenthOfTheLinesOrThreeOfItsSpreads) {
    struct Case {
        int lines, chance, least;
    };
    const Case cases[] = {
        {1000, 0, 100},  // a tenth of the lines
        {81, 3, 12},     // a tenth, rounded up: 9 over 3 * 1.73
        {0, 0, 8},       // eight
        {100, 25, 40},   // 3 * 5 over a tenth, 10
        {78, 18, 31},    // 3 * 4.24 = 12.7, rounded up
        {1000, 400, 500},
    };
    for (const Case& c : cases) EXPECT_EQ(least_trusted_close(c.lines, c.chance), c.least) << c.lines;
}

// Forty lines in step, then a block at another shift, then forty more in step.
TEST(Trust, ASegmentIsKeptOnlyWhereItsOwnLinesEarnIt) {
    struct Case {
        const char* name;
        bool middle_votes;  // false: sound notes, songs, signs
        std::size_t middle_segments;
    };
    const Case cases[] = {{"lines that line up", true, 3}, {"lines that do not vote", false, 1}};
    std::vector<EventTimes> before = test_dialogue(40, 1000, 1), middle = test_dialogue(12, 200000, 2), after = test_dialogue(40, 260000, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EventTimes> reference = before;
        for (const EventTimes& event : middle) reference.push_back({event.start + 7000, event.end + 7000});
        reference.insert(reference.end(), after.begin(), after.end());
        std::vector<TimedLine> lines = test_lines(before, true);
        std::vector<TimedLine> block = test_lines(middle, c.middle_votes);
        lines.insert(lines.end(), block.begin(), block.end());
        std::vector<TimedLine> rest = test_lines(after, true);
        lines.insert(lines.end(), rest.begin(), rest.end());
        Mapping mapping;
        mapping.segments = {{0, 39, 0, 0}, {40, 51, 7000, 0}, {52, 91, 0, 0}};
        Reference made = make_reference(reference, {}, false);
        keep_earned_segments(lines, made, mapping);
        ASSERT_EQ(mapping.segments.size(), c.middle_segments);
        if (c.middle_segments == 1) {
            EXPECT_EQ(mapping.segments[0].shift, 0);
        }
        // all lines still belong to a segment, in order
        EXPECT_EQ(mapping.segments.front().first, 0u);
        EXPECT_EQ(mapping.segments.back().last, lines.size() - 1);
        CloseCount count = count_close(lines, made, mapping);
        EXPECT_EQ(count.lines, c.middle_votes ? 92 : 80);
    }
}
