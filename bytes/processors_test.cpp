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
