#include <sched.h>
#include <sys/times.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <thread>

#include "bytes/processors.h"

int usable_processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}

long long processor_time_used() {
    timespec now;
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0;
    return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A line of /proc/stat for each processor ("cpu3 user nice system idle iowait irq ...",
// in ticks) after the line of their sums: those the process may run on are added up.
MachineTimes machine_times() {
    MachineTimes times{0, 0, 0, 0};
    // In the clock ticks /proc/stat counts in.
    tms own;
    if (::times(&own) != static_cast<clock_t>(-1)) {
        times.own = static_cast<long long>(own.tms_utime) + static_cast<long long>(own.tms_stime);
    }
    cpu_set_t set;
    const bool held = sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0;
    std::FILE* stat = std::fopen("/proc/stat", "r");
    if (stat == nullptr) return times;
    char line[512];
    while (std::fgets(line, sizeof line, stat) != nullptr && std::strncmp(line, "cpu", 3) == 0) {
        if (line[3] < '0' || line[3] > '9') continue;  // the sums, whose first field strtol would take
        char* at = line + 3;
        char* end = nullptr;
        long processor = std::strtol(at, &end, 10);
        if (end == at || (held && (processor >= CPU_SETSIZE || !CPU_ISSET(processor, &set)))) continue;
        ++times.processors;
        at = end;
        for (int field = 0; field < 10; ++field) {
            long long ticks = std::strtoll(at, &end, 10);
            if (end == at) break;
            at = end;
            times.all += ticks;
            if (field == 3 || field == 4) times.idle += ticks;
        }
    }
    std::fclose(stat);
    return times;
}

MachineLoad machine_load() {
    MachineLoad load{0, 0};
    std::FILE* file = std::fopen("/proc/loadavg", "r");
    if (file == nullptr) return load;
    char text[128];
    bool got = std::fgets(text, sizeof text, file) != nullptr;
    std::fclose(file);
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    int runnable = got ? runnable_of_loadavg(text) : -1;
    if (runnable < 0 || online <= 0) return load;
    return MachineLoad{runnable, static_cast<int>(online)};
}
