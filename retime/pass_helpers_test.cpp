#include "retime/pass_helpers.h"

#include <gtest/gtest.h>

#include <atomic>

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
    prepare_pass_helpers(helpers, most_pass_helpers);
    ASSERT_EQ(available_shares(helpers), most_pass_helpers + 1);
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
