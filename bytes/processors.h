#pragma once

// The processors this process may run on: fewer than the machine has when it
// is held to some of them (taskset, a container's cpuset). At least 1.
int usable_processors();

// The processor time this process has used so far, every thread's, user and
// system, in a unit of the system's own (nanoseconds, or cycles on Windows,
// whose time counters move in ticks of 15 ms); 0 where the system does not
// tell it (Wine). Only the ratios of differences mean anything.
long long processor_time_used();
