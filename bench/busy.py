"""A load the benchmarks make themselves: a busy loop of Python per processor, as a busy machine has
(a batch beside the run, a server's other work)."""
import os
import subprocess
import sys
import time

# Each ends by itself once the benchmark has gone, however it ended.
LOOP = ("import os\nparent = os.getppid()\nwhile os.getppid() == parent:\n"
        "    for _ in range(1000000): pass\n")


def start(processors=None):
    """A loop for each processor this process may use, or pinned one to each of the given ones."""
    if processors is None:
        loops = [subprocess.Popen([sys.executable, "-c", LOOP], stdin=subprocess.DEVNULL)
                 for _ in range(len(os.sched_getaffinity(0)))]
    else:
        loops = [subprocess.Popen([sys.executable, "-c", LOOP], stdin=subprocess.DEVNULL,
                                  preexec_fn=lambda p=p: os.sched_setaffinity(0, {p}))
                 for p in sorted(processors)]
        time.sleep(0.5)  # so that they run before the first command measures the machine
    return loops


def stop(loops):
    for loop in loops:
        loop.kill()
    for loop in loops:
        loop.wait()
