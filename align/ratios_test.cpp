/*
 * Checks the drift fit on made-up inputs whose true ratio is known, and the family table for gaps
 * and repeats. Each input is the reference with its starts divided by a factor, so the fit should
 * give that factor back when it begins from a mapping that moves nothing. The jitter comes from
 * fixed seeds, so a failing case can be repeated.
 */
#include "align/ratios.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "align/scores.h"
#include "align/test_dialogue.h"

namespace {

// Ten minutes of lines.
std::vector<EventTimes> ten_minutes() {
    std::vector<EventTimes> events;
    for (const EventTimes& event : test_dialogue(400, 3000)) {
        if (event.end < 600000) events.push_back(event);
    }
    return events;
}

// The reference's times divided by factor, as an input that factor brings back, with jitter of up to `jitter` ms.
std::vector<TimedLine> input_for(const std::vector<EventTimes>& reference, double factor, int jitter, std::uint64_t seed) {
    std::vector<TimedLine> lines;
    for (const EventTimes& event : reference) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        // The remainder is made signed before jitter is taken off, or it would wrap below zero. A
        // jitter of 120 gives 0 to 240, less 120: -120 to 120.
        Time wobble = jitter == 0 ? 0 : static_cast<Time>((seed >> 33) % (2 * jitter + 1)) - jitter;
        Time start = std::llround(event.start / factor) + wobble;
        // Only the start is divided; the line keeps the reference's duration.
        lines.push_back({{start, start + (event.end - event.start)}, true});
    }
    return lines;
}

// One segment over all lines at shift 0. Its last index is inclusive, so lines must be at least 1.
Mapping unmoved(std::size_t lines) {
    Mapping mapping;
    mapping.segments.push_back({0, lines - 1, 0, 0});
    return mapping;
}

}  // namespace

TEST(Ratios, ADriftLeftInAMappingIsFoundAndAListedRatioTakenAsItIs) {
    std::vector<EventTimes> reference = ten_minutes();
    Reference made = make_reference(reference, {}, false);
    // 0.1 % over ten minutes is 0.6 s at the end: the first quarter of the lines lies close unmoved
    std::vector<TimedLine> slow = input_for(reference, 1000.0 / 999, 0, 1);
    Fraction found = drift_ratio(slow, made, unmoved(slow.size()), 1);
    EXPECT_EQ(found.numerator, 1000);
    EXPECT_EQ(found.denominator, 999);
    // a drift of no frame rate is fitted as it is
    std::vector<TimedLine> drifting = input_for(reference, 1.0005, 0, 1);
    Fraction free = drift_ratio(drifting, made, unmoved(drifting.size()), 1);
    // 1.0005 lies about 0.0005 from both 1 and 1000/999, well outside the snap tolerance, so the
    // fit itself must come back.
    EXPECT_NEAR(static_cast<double>(free.numerator) / free.denominator, 1.0005, 2e-5);
    for (const Fraction& listed : alignment_ratios) EXPECT_FALSE(same_ratio(free, listed));
}

TEST(Ratios, NoDriftIsSeenInJitterAlone) {
    std::vector<EventTimes> reference = ten_minutes();
    Reference made = make_reference(reference, {}, false);
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        // With a factor of 1, a slope can come only from the jitter, and must fall to the least
        // drift or the strength test.
        std::vector<TimedLine> jittered = input_for(reference, 1, 120, seed);
        Fraction found = drift_ratio(jittered, made, unmoved(jittered.size()), 1);
        EXPECT_TRUE(same_ratio(found, {1, 1})) << "seed " << seed << ": " << found.numerator << "/" << found.denominator;
    }
}

TEST(Ratios, EachListedRatioBelongsToOneFamilyWhoseVoterIsAMember) {
    std::vector<int> seen(alignment_ratio_count, 0);
    for (const Family& family : families) {
        bool voter_is_member = false;
        for (int m = 0; m < family.count; ++m) {
            // A ratio left out would count 0 and one in two families 2; the filler zeros past
            // count are not read.
            ++seen[family.members[m]];
            voter_is_member = voter_is_member || family.members[m] == family.voter;
        }
        EXPECT_TRUE(voter_is_member) << family.voter;
    }
    for (int r = 0; r < alignment_ratio_count; ++r) EXPECT_EQ(seen[r], 1) << r;
}
