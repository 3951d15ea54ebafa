#!/usr/bin/env python3
"""Benchmark: Vaxlim against plain copying and against other tools that shift subtitles.

Usage: python3 bench/run.py [path/to/vaxlim]   (default: build/vaxlim)
Generates its scripts with a fixed seed in a temporary folder, needs no network, and prints for
each case the median wall time, MB/s, the ratio to cat's throughput and the peak resident set.
cat and the four retiming cases on the large script run in turn, round after round.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
RUNS = 11


TIME = "/usr/bin/time"


def run_once(command, output, with_rss=True):
    """Wall seconds and peak RSS in KB of one run; the output file is removed first.

    The peak is taken by /usr/bin/time: a child forked from this Python process would report
    Python's own size from before its exec."""
    if output and os.path.exists(output):
        os.remove(output)
    rss_file = output + ".rss" if with_rss and os.path.exists(TIME) else None
    if rss_file:
        command = [TIME, "-f", "%M", "-o", rss_file] + command
    start = time.perf_counter()
    status = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL).returncode
    wall = time.perf_counter() - start
    if status != 0:
        raise SystemExit("failed: " + " ".join(command))
    if not rss_file:
        return wall, float("nan")
    with open(rss_file) as f:
        return wall, int(f.read().split()[-1])


def measure(command, output, runs=RUNS, warm_up=True):
    if warm_up:
        run_once(command, output)  # page cache and binary
    results = [run_once(command, output) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def measure_in_turn(commands, output, runs=RUNS):
    """Median wall and peak RSS of each command, the commands run in turn round after round.

    A shared machine's load comes and goes; taken in turn, cat and Vaxlim see the same of it."""
    for command in commands:
        run_once(command, output)  # page cache and binary
    count = len(commands)
    results = [[] for _ in commands]
    for round_number in range(runs):
        for k in range(count):  # each round starts one further on, so that no case always follows cat
            i = (round_number + k) % count
            results[i].append(run_once(commands[i], output))
    return [(statistics.median(r[0] for r in result), max(r[1] for r in result)) for result in results]


def generate(path, megabytes, seed=1):
    with open(path, "wb") as out:
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), str(megabytes), str(seed)],
                       stdout=out, check=True)


def repeat_events(source, path, times):
    """A larger script: the header once, the events of source again and again."""
    with open(source, "rb") as f:
        data = f.read()
    cut = data.index(b"\r\n", data.index(b"Format: Layer")) + 2
    with open(path, "wb") as out:
        out.write(data)
        for _ in range(times - 1):
            out.write(data[cut:])


def whole_lines(source, path, size):
    with open(source, "rb") as f:
        data = f.read(size)
    with open(path, "wb") as out:
        out.write(data[: data.rindex(b"\n") + 1])


def write_table(path, points):
    with open(path, "w", newline="") as out:
        for i in range(points):
            was = i * 700000
            became = was + 1000 + (i * 137) % 3000
            out.write("%d:%02d:%02d.00 - %d:%02d:%02d.00\r\n" % (
                was // 3600000, was // 60000 % 60, was // 1000 % 60,
                became // 3600000, became // 60000 % 60, became // 1000 % 60))


def row(name, size, wall, rss, cat_rate=None):
    rate = size / wall / 1e6
    ratio = "%5.2f" % (rate / cat_rate) if cat_rate else "    -"
    print("%-34s %9.1f ms %9.1f MB/s  x cat %s  %7.1f MB RSS" % (name, wall * 1000, rate, ratio, rss / 1024))
    return rate


def startup(vaxlim, folder):
    tiny = os.path.join(folder, "tiny.ass")
    with open(tiny, "w", newline="") as out:
        out.write("[Events]\r\nFormat: Layer, Start, End, Style, Text\r\nDialogue: 0,0:00:01.00,0:00:02.00,A,x\r\n")
    out = os.path.join(folder, "tiny.out.ass")
    walls = [run_once([vaxlim, tiny, out, "-t+0:00:05.00"], out, with_rss=False)[0] for _ in range(300)]
    print("%-34s %9.2f ms median of 300 runs, Python's start of the process included"
          % ("start-up, tiny script", statistics.median(walls) * 1000))
    if shutil.which("hyperfine"):
        report = os.path.join(folder, "hyperfine.json")
        subprocess.run(["hyperfine", "-N", "-w", "20", "-r", "300", "--style", "none", "--export-json", report,
                        "%s %s %s -t+0:00:05.00" % (vaxlim, tiny, out)], stderr=subprocess.DEVNULL, check=True)
        with open(report) as f:
            median = json.load(f)["results"][0]["median"]
        print("%-34s %9.2f ms median of 300 runs, by hyperfine" % ("start-up, tiny script", median * 1000))


def peers(vaxlim, folder, vaxlim_rate):
    sample = os.path.join(folder, "sample.ass")
    # The peers take seconds per megabyte: a smaller sample, fewer runs, no warm-up.
    whole_lines(os.path.join(folder, "big.ass"), sample, 4 * 1024 * 1024)
    size = os.path.getsize(sample)
    out = os.path.join(folder, "peer.ass")
    if shutil.which("ffmpeg"):
        wall, rss = measure(["ffmpeg", "-v", "error", "-y", "-itsoffset", "5", "-i", sample, "-c", "copy", out],
                            out, runs=2, warm_up=False)
        rate = row("ffmpeg -itsoffset, 4 MB", size, wall, rss)
        print("%-34s %9.1f times faster" % ("  Vaxlim against ffmpeg", vaxlim_rate / rate))
    else:
        print("ffmpeg: not installed (apt-get install ffmpeg)")
    aeidon = ("import aeidon, sys\n"
              "p = aeidon.Project(); p.open_main(sys.argv[1], 'utf_8'); p.shift_positions(None, 5.0)\n"
              "p.save_main(aeidon.files.new(aeidon.formats.ASS, sys.argv[2], 'utf_8'))\n")
    python = "/usr/bin/python3"
    probe = subprocess.run([python, "-c", "import aeidon"], capture_output=True)
    if probe.returncode == 0:
        wall, rss = measure([python, "-c", aeidon, sample, out], out, runs=2, warm_up=False)
        rate = row("gaupol's aeidon, 4 MB", size, wall, rss)
        print("%-34s %9.1f times faster" % ("  Vaxlim against aeidon", vaxlim_rate / rate))
    else:
        print("aeidon: not installed (apt-get install python3-aeidon)")


def main():
    vaxlim = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "vaxlim"))
    folder = tempfile.mkdtemp(prefix="vaxlim-bench-")
    try:
        big = os.path.join(folder, "big.ass")
        generate(big, 200)
        small = os.path.join(folder, "small.ass")
        generate(small, 10, seed=2)
        huge = os.path.join(folder, "huge.ass")
        repeat_events(big, huge, 5)
        soft, hard = os.path.join(folder, "soft.txt"), os.path.join(folder, "hard.txt")
        write_table(soft, 50)
        write_table(hard, 50)
        size = os.path.getsize(big)
        with open(big, "rb") as f:
            events = sum(line.startswith(b"Dialogue: ") for line in f)
        print("script: %.1f MB, %d Dialogue lines, CR LF; %d rounds after a warm-up, median" % (size / 1e6, events, RUNS))
        out = os.path.join(folder, "out.ass")
        cases = [("cat in > out", ["sh", "-c", 'cat "$0" > "$1"', big, out]),
                 ("vaxlim -t+0:00:05.00", [vaxlim, big, out, "-t+0:00:05.00"]),
                 ("vaxlim -s, 50 points", [vaxlim, big, out, "-s" + soft]),
                 ("vaxlim -h, 50 points", [vaxlim, big, out, "-h" + hard]),
                 ("vaxlim -r25:23.976", [vaxlim, big, out, "-r25:23.976"])]
        results = measure_in_turn([command for _, command in cases], out)
        cat_rate = row(cases[0][0], size, *results[0])
        vaxlim_rate = row(cases[1][0], size, *results[1], cat_rate)
        for (name, _), (wall, rss) in zip(cases[2:], results[2:]):
            row(name, size, wall, rss, cat_rate)
        for name, path in (("10 MB", small), ("1 GB", huge)):
            wall, rss = measure([vaxlim, path, out, "-t+0:00:05.00"], out, runs=3)
            row("vaxlim -t, " + name + " script", os.path.getsize(path), wall, rss)
        startup(vaxlim, folder)
        peers(vaxlim, folder, vaxlim_rate)
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
