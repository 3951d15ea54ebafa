/*
 * Answers questions on processors, processor time and machine load from Win32 system calls,
 * keeping nothing between calls and giving a fallback value, not an error, where a call fails.
 */
#include <windows.h>

#include "bytes/processors.h"

int usable_processors() {
    DWORD_PTR process = 0, system = 0;
    // The mask is 0 when the process has threads in several processor groups; the machine's own
    // count is used then. A mask of 0x0F counts as 4.
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return __builtin_popcountll(static_cast<unsigned long long>(process));
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

long long processor_time_used() {
    ULONG64 cycles = 0;
    // These are clock cycles, so they cannot be set against the 100-nanosecond ticks of
    // machine_times.
    if (!QueryProcessCycleTime(GetCurrentProcess(), &cycles)) return 0;
    return static_cast<long long>(cycles);
}

namespace {

long long ticks_of(const FILETIME& time) {
    return static_cast<long long>((static_cast<ULONG64>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

// The kernel's time includes the idle time.
MachineTimes machine_times() {
    MachineTimes times{0, 0, 0, 0};
    FILETIME idle, kernel, user, created, exited, own_kernel, own_user;
    if (!GetSystemTimes(&idle, &kernel, &user)) return times;
    // If this call fails, own stays 0 while the machine's times are still filled in.
    if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &own_kernel, &own_user)) {
        times.own = ticks_of(own_kernel) + ticks_of(own_user);
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    times.idle = ticks_of(idle);
    times.all = ticks_of(kernel) + ticks_of(user);
    times.processors = static_cast<int>(info.dwNumberOfProcessors);
    return times;
}

// Windows tells no count of threads ready to run without a second reading some time later.
MachineLoad machine_load() {
    return MachineLoad{0, 0};
}
