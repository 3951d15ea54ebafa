#include "bytes/processors.h"

#include <gtest/gtest.h>

TEST(Processors, RunnableThreadsAreReadFromTheLoadLine) {
    struct Case {
        const char* text;
        int runnable;
    } cases[] = {
        {"0.52 0.58 0.59 3/467 12345\n", 3},
        {"15.98 9.10 5.05 17/1302 99999\n", 17},
        {"0.00 0.00 0.00 1/1 1", 1},
        {"0.52  0.58 0.59  12/467 12345", 12},
        {"0.52 0.58 0.59", -1},         // cut short
        {"0.52 0.58 0.59 x/467 1", -1},
        {"0.52 0.58 0.59 3 467", -1},   // no slash: not the field of threads
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(runnable_of_loadavg(c.text), c.runnable) << c.text;
}

TEST(Processors, TakenWhenOthersHaveAThreadForEveryProcessor) {
    struct Case {
        MachineLoad load;
        bool taken;
    } cases[] = {
        {{1, 4}, false},   // the caller alone
        {{4, 4}, false},   // one processor left for it
        {{5, 4}, true},    // a busy loop per processor, and the caller
        {{40, 15}, true},
        {{2, 1}, true},
        {{0, 0}, false},   // not known: as a quiet machine
    };
    for (const Case& c : cases) {
        EXPECT_EQ(processors_taken(c.load), c.taken) << c.load.runnable << " on " << c.load.processors;
    }
}

// This process's own time counts as spare with the idle time: its threads give way to the parts.
TEST(Processors, SpareAreTheIdleAndThoseThisProcessRanOn) {
    struct Case {
        MachineTimes to;  // from all 0, over 4 processors
        double spare;
    } cases[] = {
        {{260, 400, 140, 4}, 4.0},  // a quiet machine, one decoder and its helpers running
        {{0, 400, 70, 4}, 0.7},     // a busy loop on each processor: the decoder had a share of one
        {{200, 400, 0, 4}, 2.0},    // the own time not told (Wine)
        {{300, 400, 300, 4}, 4.0},  // no more than there are: the own time counted on others
        {{0, 0, 0, 0}, 0.0},        // nothing told
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(spare_processors(MachineTimes{0, 0, 0, 0}, c.to), c.spare) << c.to.idle << " " << c.to.own;
    }
}
