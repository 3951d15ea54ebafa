/*
 * Counts the bits set in the process's affinity mask, else takes the system's processor count, and
 * gives 1 at the least.
 */
#include <windows.h>

#include "bytes/processors.h"

int usable_processors() {
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
        return __builtin_popcountll(static_cast<unsigned long long>(process));
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}
