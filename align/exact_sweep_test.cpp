#include "align/exact_sweep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "align/scores.h"
#include "align/test_dialogue.h"


TEST(ExactSweep, FindsTheShiftToTheMillisecondWithinItsWidth) {
    std::vector<EventTimes> reference = test_dialogue(40, 1000);
    Reference made = make_reference(reference, {}, false);
    for (TimeValue moved : {1234, -877, 5, 0}) {
        std::vector<TimedLine> lines;
        for (const EventTimes& event : reference) lines.push_back({{event.start - moved, event.end - moved}, true});
        EXPECT_EQ(exact_shift(lines, 0, lines.size() - 1, made, 0, 2000), moved);
        // from anywhere within the width
        EXPECT_EQ(exact_shift(lines, 0, lines.size() - 1, made, moved + 700, 1000), moved);
    }
}

TEST(ExactSweep, AgainstSpeechAStartLandsOnASpanStart) {
    std::vector<EventTimes> spans = {{10000, 14000}, {20000, 21000}, {30000, 39000}};
    Reference made = make_reference(spans, {}, true);
    std::vector<TimedLine> lines = {{{9000, 11000}, true}, {{19000, 20500}, true}, {{29000, 31000}, true}};
    EXPECT_EQ(exact_shift(lines, 0, 2, made, 0, 1500), 1000);
}

// Lines said up to 0.3 s from their cue's start either way: the score is flat across that
// spread, and the shift is the middle of the lines' offsets, not wherever its top wanders.
TEST(ExactSweep, AgainstSpeechTheShiftIsTheMiddleOfTheLinesOwnTiming) {
    std::vector<EventTimes> cues = test_dialogue(300, 5000), spans;
    std::uint64_t seed = 17;
    for (const EventTimes& cue : cues) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        TimeValue said = cue.start + static_cast<TimeValue>((seed >> 33) % 601) - 300;
        spans.push_back({said, cue.end + 300});
    }
    Reference made = make_reference(spans, {}, true);
    std::vector<TimedLine> lines;
    for (const EventTimes& cue : cues) lines.push_back({{cue.start - 2000, cue.end - 2000}, true});
    EXPECT_LE(std::llabs(exact_shift(lines, 0, lines.size() - 1, made, 1500, 1000) - 2000), 25);
}

TEST(ExactSweep, RoundsToTheUnitHalvesUp) {
    struct Case {
        Time shift;
        TimeValue unit;
        Time rounded;
    };
    // halves up, on both sides of zero, so that a shift and the same moved by a unit round alike
    const Case cases[] = {{1234, 10, 1230}, {1235, 10, 1240}, {-1235, 10, -1230}, {-1236, 10, -1240},
                          {-4, 10, 0},      {-5, 10, 0},      {-6, 10, -10},     {777, 1, 777}};
    for (const Case& c : cases) EXPECT_EQ(rounded_to_unit(c.shift, c.unit), c.rounded) << c.shift;
}
