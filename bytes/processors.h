#pragma once

// The processors this process may run on: fewer than the machine has when it
// is held to some of them (taskset, a container's cpuset). At least 1.
int usable_processors();

// The processor time this process has used so far, every thread's, user and
// system, in a unit of the system's own (nanoseconds, or cycles on Windows,
// whose time counters move in ticks of 15 ms); 0 where the system does not
// tell it (Wine). Only the ratios of differences mean anything.
long long processor_time_used();

// The processor time so far of the processors this process may run on, for telling how many
// of them other programs leave idle (on Windows, the whole machine's), and this process's own
// in the same unit; all 0 where the system does not tell it.
struct MachineTimes {
    long long idle;
    long long all;
    long long own;
    int processors;
};

MachineTimes machine_times();

// How many processors stood idle on average from one reading to a later one.
double idle_processors(const MachineTimes& from, const MachineTimes& to);

// How many other programs left to this one: idle, or running it.
double spare_processors(const MachineTimes& from, const MachineTimes& to);

// Threads ready to run on the whole machine at this moment, the caller's among them, and
// the processors it has; 0 for both where the system does not tell it (Windows).
struct MachineLoad {
    int runnable;
    int processors;
};

MachineLoad machine_load();

// Whether the machine has a thread ready for every processor beside the caller's (other
// programs', or this one's other workers), as under a batch of as many jobs as processors:
// a thread started beside the caller's would only wait for one.
bool processors_taken(const MachineLoad& load);
bool processors_taken();

// The threads ready to run in the text of Linux's /proc/loadavg ("0.52 0.58 0.59 3/467
// 12345"), -1 when the text has none.
int runnable_of_loadavg(const char* text);
