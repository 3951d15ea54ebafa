#include "bytes/processors.h"

double idle_processors(const MachineTimes& from, const MachineTimes& to) {
    long long all = to.all - from.all, idle = to.idle - from.idle;
    if (all <= 0 || idle < 0 || to.processors <= 0) return 0;
    // Each processor's ticks are counted: the share idle, times how many.
    return static_cast<double>(idle) / static_cast<double>(all) * to.processors;
}
