#include "align/mapping.h"

#include <gtest/gtest.h>

#include <vector>

#include "align/scores.h"
#include "align/test_dialogue.h"

// Five lines that meet nothing lie between two segments: where the score cannot tell, the cut
// goes at the widest gap among them, so each line goes with the side it lies nearer to.
TEST(Mapping, LinesThatMeetNothingGoToTheSideTheyLieNearer) {
    // the dialogue before ends by 75 s; the widest gap among the starts lies after the third line
    std::vector<EventTimes> before = test_dialogue(20, 1000), after = test_dialogue(20, 130000, 5);
    std::vector<EventTimes> middle = {{80000, 81000}, {84000, 85000}, {88000, 89000},
                                      {120000, 121000}, {124000, 125000}};
    std::vector<TimedLine> lines = test_lines(before, true);
    for (const TimedLine& line : test_lines(middle, false)) lines.push_back(line);
    for (const TimedLine& line : test_lines(after, true)) lines.push_back(line);
    std::vector<EventTimes> reference = before;
    for (const EventTimes& event : after) reference.push_back({event.start + 3000, event.end + 3000});
    Reference made = make_reference(reference, {}, false);
    Segment earlier{0, 19, 0, 0}, gone{20, 24, 50000, 0}, later{25, 44, 3000, 0};
    ASSERT_TRUE(split_between(lines, made, earlier, gone, later));
    EXPECT_EQ(earlier.last, 22u);
    EXPECT_EQ(later.first, 23u);
}

// No cut keeps the order: the later side's shift falls by more than any gap among the lines.
TEST(Mapping, NoCutIsMadeThatBreaksTheOrder) {
    std::vector<EventTimes> events = test_dialogue(30, 1000);
    std::vector<TimedLine> lines = test_lines(events, true);
    Reference made = make_reference(events, {}, false);
    Segment earlier{0, 9, 0, 0}, gone{10, 19, 0, 0}, later{20, 29, -60000, 0};
    EXPECT_FALSE(split_between(lines, made, earlier, gone, later));
    EXPECT_EQ(earlier.last, 9u);
    EXPECT_EQ(later.first, 20u);
}
