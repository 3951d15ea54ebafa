/*
 * Counts the processors in the calling thread's affinity mask, else takes the library's count,
 * else 1.
 */
#include <sched.h>

#include <thread>

#include "bytes/processors.h"

int usable_processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}
