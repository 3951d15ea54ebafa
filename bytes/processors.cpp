/*
 * Turns the differences between two readings of tick counters into a number of processors, and a
 * count of runnable threads into whether a processor is left.
 */
#include "bytes/processors.h"

#include <cstdlib>

double idle_processors(const MachineTimes& from, const MachineTimes& to) {
    long long all = to.all - from.all, idle = to.idle - from.idle;
    if (all <= 0 || idle < 0 || to.processors <= 0) return 0;
    // Each processor's ticks are counted: the share idle, times how many.
    return static_cast<double>(idle) / static_cast<double>(all) * to.processors;
}

double spare_processors(const MachineTimes& from, const MachineTimes& to) {
    long long own = to.own - from.own;
    if (own < 0) own = 0;
    long long all = to.all - from.all;
    double spare = idle_processors(from, to) + (all > 0 ? static_cast<double>(own) / static_cast<double>(all) * to.processors : 0);
    // Idle and own ticks can overlap in the sum: 300 and 300 of 400 over 4 processors give 3 + 3,
    // held to 4.
    return spare < to.processors ? spare : to.processors;
}

bool processors_taken(const MachineLoad& load) {
    // The caller is itself among the runnable: 5 on 4 processors is taken, 4 on 4 is not.
    return load.processors > 0 && load.runnable - 1 >= load.processors;
}

bool processors_taken() {
    return processors_taken(machine_load());
}

int runnable_of_loadavg(const char* text) {
    const char* at = text;
    for (int field = 0; field < 3; ++field) {  // the three averages
        while (*at == ' ') ++at;
        while (*at != ' ' && *at != '\0') ++at;
    }
    while (*at == ' ') ++at;
    char* end = nullptr;
    long runnable = std::strtol(at, &end, 10);
    // A text cut short leaves strtol no digits, so end equals at; the upper bound keeps the cast
    // within int.
    if (end == at || *end != '/' || runnable < 0 || runnable > 1 << 30) return -1;
    return static_cast<int>(runnable);
}
