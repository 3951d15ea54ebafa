#include "align/programming.h"

#include <gtest/gtest.h>

#include <vector>

#include "align/scores.h"
#include "align/test_dialogue.h"

namespace {

// Lines of 2 s every 5 s from `from` on.
std::vector<EventTimes> every_five_seconds(int count, TimeValue from) {
    std::vector<EventTimes> events;
    for (int i = 0; i < count; ++i) events.push_back({from + 5000 * i, from + 5000 * i + 2000});
    return events;
}

}  // namespace

// Twenty lines in step, then five that fit best 90 s earlier, over lines already placed.
TEST(Programming, NoBlockIsLiftedOverTheLinesBeforeIt) {
    std::vector<EventTimes> reference = every_five_seconds(20, 0);
    std::vector<EventTimes> input = reference;
    struct Case {
        const char* name;
        TimeValue tail_at;   // where the five lines are in the input
        int tail_shift;      // the index of the shift they must take: 0 (none) or 1 (90 s back)
    };
    const Case cases[] = {
        // 5 s after the twentieth line: 90 s back would put them before the lines 2 to 19
        {"no room", 100000, 0},
        // an ad break of 90 s before them: the jump lies in the gap
        {"a break", 190000 + 10000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<EventTimes> all = input;
        for (int j = 0; j < 5; ++j) all.push_back({c.tail_at + 5000 * j, c.tail_at + 5000 * j + 2000});
        // the reference holds the five again at the tail's place less 90 s, where the first lines are
        std::vector<EventTimes> reference_here = reference;
        for (int j = 0; j < 5; ++j) reference_here.push_back({c.tail_at - 90000 + 5000 * j, c.tail_at - 90000 + 5000 * j + 2000});
        Reference made = make_reference(reference_here, {}, false);
        std::vector<int> path = best_path(test_lines(all), made, {0, -90000}, 4.0);
        for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(path[i], 0) << "line " << i;
        for (std::size_t i = 20; i < 25; ++i) EXPECT_EQ(path[i], c.tail_shift) << "line " << i;
    }
}

// The reference gains 10 s between the two lines of a stacked pair: the best path would part them.
TEST(Programming, LinesOfOneStartShareAShift) {
    std::vector<EventTimes> input, reference;
    TimeValue at = 1000;
    for (int k = 0; k < 20; ++k) {
        EventTimes line{at, at + 1500 + (k * 311) % 1500};
        at = line.end + 700 + (k * 577) % 2500;  // no spacing repeats: only the right shift fits
        input.push_back(line);
        // the pair's second line is a second longer: it fits only its copy 10 s later
        EventTimes longer{line.start, line.end + 1000};
        if (k == 10) input.push_back(longer);
        if (k <= 10) reference.push_back(line);
        if (k > 10) reference.push_back({line.start + 10000, line.end + 10000});
        if (k == 10) reference.push_back({longer.start + 10000, longer.end + 10000});
    }
    std::vector<TimedLine> lines = test_lines(input);
    std::vector<int> path = best_path(lines, make_reference(reference, {}, false), {0, 10000}, 4.0);
    EXPECT_EQ(path[10], path[11]);  // the pair
    EXPECT_EQ(path.front(), 0);
    EXPECT_EQ(path.back(), 1);
}
