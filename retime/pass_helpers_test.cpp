#include "retime/pass_helpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

struct Tally {
    std::atomic<int> runs[most_pass_helpers + 1] = {};
    pthread_t caller;
    std::atomic<int> first_elsewhere{0};  // share 0 run on another thread than the caller's
};

void count_share(void* context, int index) {
    Tally& tally = *static_cast<Tally*>(context);
    ++tally.runs[index];
    if (index == 0 && !pthread_equal(pthread_self(), tally.caller)) ++tally.first_elsewhere;
}

}  // namespace

// Many sets of shares one after another, of every size: each share runs once
// a set, the first on the caller's thread, and the caller goes on only when
// all have (else the tallies below would come short).
TEST(PassHelpers, RunEachShareOnceASetAndTheFirstOnTheCaller) {
    PassHelpers helpers;
    prepare_pass_helpers(helpers, most_pass_helpers, false);
    ASSERT_EQ(available_shares(helpers, 1 << 20), most_pass_helpers + 1);
    Tally tally;
    tally.caller = pthread_self();
    int expected[most_pass_helpers + 1] = {};
    for (int set = 0; set < 3000; ++set) {
        int shares = 1 + set % (most_pass_helpers + 1);
        run_shares(helpers, shares, count_share, &tally);
        for (int i = 0; i < shares; ++i) ++expected[i];
        for (int i = 0; i <= most_pass_helpers; ++i) ASSERT_EQ(tally.runs[i].load(), expected[i]) << "set " << set;
    }
    EXPECT_EQ(tally.first_elsewhere.load(), 0);
    stop_pass_helpers(helpers);
}

namespace {

std::vector<int> helpers_after(int most, const std::vector<StretchCost>& costs) {
    HelperRule rule = start_helper_rule(most);
    std::vector<int> counts;
    for (const StretchCost& cost : costs) counts.push_back(next_stretch_helpers(rule, cost));
    return counts;
}

}  // namespace

// The rule by cases, each from the start of a pass (its first stretch only
// pays for the start): the wall time must fall to nine tenths of the better
// of the last two stretches alone, the processor time may grow by a fifth.
TEST(PassHelpers, RuleKeepsHelpersOnlyWhileTheyPay) {
    const StretchCost start{300, 300}, alone{100, 100};
    struct Case {
        const char* name;
        int most;
        std::vector<StretchCost> costs;
        std::vector<int> expected;
    } cases[] = {
        {"faster and within the processor time: kept", 3, {start, alone, {50, 119}, {60, 105}}, {0, 1, 1, 1}},
        {"a tenth faster is enough", 2, {start, alone, {90, 100}}, {0, 1, 1}},
        {"not a tenth faster: alone again", 3, {start, alone, {91, 100}}, {0, 1, 0}},
        {"slower, as on a busy machine: alone again", 3, {start, alone, {180, 140}}, {0, 1, 0}},
        {"faster but too costly: alone again", 3, {start, alone, {50, 121}}, {0, 1, 0}},
        {"a stretch alone slowed by a moment's load does not make helpers pay", 3,
         {start, alone, {95, 100}, alone, {200, 200}, {150, 100}}, {0, 1, 0, 0, 1, 0}},
        {"processor time unknown: the wall time decides", 3, {start, {100, 0}, {50, 0}, {95, 0}}, {0, 1, 1, 0}},
        {"no helpers on this machine", 0, {start, alone, alone}, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(helpers_after(c.most, c.costs), c.expected) << c.name;
}

// Helpers that did not pay are tried again after 1, 2, 4 ... stretches alone,
// at most 32. Helpers that pay are left for a stretch alone after 16, and then
// one more is tried; where it is faster but too costly, one fewer is kept.
TEST(PassHelpers, RuleTriesAgainLaterAndClimbs) {
    const StretchCost alone{100, 100}, slow{120, 120}, fast{50, 110}, costly{40, 150};
    HelperRule rule = start_helper_rule(3);
    ASSERT_EQ(next_stretch_helpers(rule, alone), 0);
    ASSERT_EQ(next_stretch_helpers(rule, alone), 1);
    for (int wait : {1, 2, 4, 8, 16, 32, 32}) {
        ASSERT_EQ(next_stretch_helpers(rule, slow), 0);
        for (int i = 0; i < wait; ++i) ASSERT_EQ(next_stretch_helpers(rule, alone), 0) << "wait " << wait;
        ASSERT_EQ(next_stretch_helpers(rule, alone), 1) << "wait " << wait;
    }
    for (int expected : {1, 2, 3}) {
        for (int i = 1; i < 16; ++i) ASSERT_EQ(next_stretch_helpers(rule, fast), expected);
        ASSERT_EQ(next_stretch_helpers(rule, fast), 0);
        ASSERT_EQ(next_stretch_helpers(rule, alone), std::min(expected + 1, 3));
    }
    EXPECT_EQ(next_stretch_helpers(rule, costly), 2);
    EXPECT_EQ(next_stretch_helpers(rule, fast), 2);
    // After a trial that paid, the wait after one that does not starts again from one stretch.
    EXPECT_EQ(next_stretch_helpers(rule, slow), 0);
    EXPECT_EQ(next_stretch_helpers(rule, alone), 0);
    EXPECT_EQ(next_stretch_helpers(rule, alone), 1);
}
