#pragma once

// The processors this process may run on: fewer than the machine has when it
// is held to some of them (taskset, a container's cpuset). At least 1.
int usable_processors();
