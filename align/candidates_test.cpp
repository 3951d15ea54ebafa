#include "align/candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "align/scores.h"
#include "align/test_dialogue.h"

TEST(Candidates, PoolsCloseOnesAtTheirWeightedMeanStrongestFirst) {
    const Fraction one = {1, 1};
    std::vector<Candidate> candidates = {
        {1000, 1, 0}, {1100, 3, 0},  // one pool: (1000 + 3 * 1100) / 4
        {5000, 1, 0},                // alone
        {-3000, 2, 0}, {-2950, 2, 0}, {-2900, 2, 0},  // within a bucket of the first
    };
    std::vector<Time> shifts = pooled_shifts(candidates, one, one, 1, 128);
    EXPECT_EQ(shifts, (std::vector<Time>{-2950, 1075, 5000}));
}

TEST(Candidates, TheVotesOfAMovedInputHoldItsShift) {
    std::vector<EventTimes> reference = test_dialogue(200, 2000);
    std::vector<TimedLine> input;
    for (const EventTimes& event : reference) input.push_back({{event.start + 61000, event.end + 61000}, true});
    Reference made = make_reference(reference, {}, false);
    FamilyVotes votes = family_votes(input, made, {1, 1}, 1, false);
    std::vector<Time> shifts = pooled_shifts(votes.candidates, {1, 1}, {1, 1}, 1, votes.bucket);
    ASSERT_FALSE(shifts.empty());
    // the strongest lies within a bucket of the truth
    EXPECT_LE(std::llabs(shifts.front() + 61000), votes.bucket);
}

// Frame-by-frame signs crowd 60 starts into a second: each votes as a sixtieth of a lone
// start, or the crowd would outvote the lines of a block wherever it met them.
TEST(Candidates, ACrowdOfStartsDoesNotOutvoteTheLines) {
    std::vector<EventTimes> reference = test_dialogue(12, 2000);
    for (int k = 0; k < 60; ++k) reference.push_back({300000 + 16 * k, 300000 + 16 * k + 40});
    std::vector<TimedLine> input;
    for (int i = 0; i < 12; ++i) input.push_back({{reference[i].start - 4000, reference[i].end - 4000}, true});
    Reference made = make_reference(reference, {}, false);
    FamilyVotes votes = family_votes(input, made, {1, 1}, 1, false);
    std::vector<Time> shifts = pooled_shifts(votes.candidates, {1, 1}, {1, 1}, 1, votes.bucket);
    ASSERT_FALSE(shifts.empty());
    EXPECT_LE(std::llabs(shifts.front() - 4000), votes.bucket);
}
