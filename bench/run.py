#!/usr/bin/env python3
"""Benchmark: Vaxlim against the floors of copying a file and of looking at each of its lines, and
against other tools that shift subtitles.

Usage: python3 bench/run.py [--rounds N] [--against OTHER] [--processors-only] [--speech] [path/to/vaxlim]
(default: build/vaxlim, 21 rounds; OTHER, another build, runs beside it in the same rounds, its four
modes among the cases of each format and in the comparison of every processor against one;
--processors-only runs that comparison alone; --speech ends with bench/speech_parts.py, OTHER its
build of before)
Generates its files with a fixed seed in a temporary folder and builds bench/line_floor.c there with
the system's cc; needs no network. For each format, the four floors (dd and mv; the same with its
copy and folder flushed; the line floor in one thread and with a writer thread) and Vaxlim's four modes run in turn, round after round, and it
prints the medians with their interquartile range, the ratios to each floor and the peak resident
set; then each format's -t on every processor against one, on the machine as it is and under a busy
loop per processor; callgrind's instructions per input byte, the 10 MB and 1 GB scripts, the start-up and the
peers.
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
sys.path.insert(0, HERE)
import busy  # noqa: E402
RUNS = 21


TIME = "/usr/bin/time"


def run_once(command, output, with_rss=True, refusal_ok=False):
    """Wall seconds, peak RSS in KB and processor seconds (user and system, every thread's) of one run;
    the output file is removed first.

    The peak is taken by /usr/bin/time: a child forked from this Python process would report
    Python's own size from before its exec."""
    if output and os.path.exists(output):
        os.remove(output)
    rss_file = output + ".rss" if with_rss and os.path.exists(TIME) else None
    if rss_file:
        command = [TIME, "-f", "%M", "-o", rss_file] + command
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             stdin=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    # status 1 is a refusal, which an alignment of another build may give
    if child.returncode != 0 and not (refusal_ok and child.returncode == 1):
        raise SystemExit("failed: " + " ".join(command))
    cpu = usage.ru_utime + usage.ru_stime
    if not rss_file:
        return wall, float("nan"), cpu
    with open(rss_file) as f:
        return wall, int(f.read().split()[-1]), cpu


def measure(command, output, runs=RUNS, warm_up=True):
    if warm_up:
        run_once(command, output)  # page cache and binary
    results = [run_once(command, output) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def measure_in_turn(commands, output, runs=RUNS, with_rss=True, refusal_ok=False):
    """Every wall and processor time of each command and its peak RSS, the commands run in turn round
    after round.

    A shared machine's load comes and goes; taken in turn, the floors and Vaxlim see the same of it."""
    for command in commands:
        run_once(command, output, with_rss, refusal_ok)  # page cache and binary
    count = len(commands)
    walls = [[] for _ in commands]
    peaks = [[] for _ in commands]
    cpus = [[] for _ in commands]
    for round_number in range(runs):
        for k in range(count):  # each round starts one further on, so that no case always follows another
            i = (round_number + k) % count
            wall, rss, cpu = run_once(commands[i], output, with_rss, refusal_ok)
            walls[i].append(wall)
            peaks[i].append(rss)
            cpus[i].append(cpu)
    return walls, [max(p) for p in peaks], cpus


def one_processor(command):
    """The same run held to one processor."""
    return ["taskset", "-c", str(min(os.sched_getaffinity(0))), *command]


def all_against_one(programs, files, runs):
    """Each program on every processor against the same run held to one, -t on each file, the cases in
    turn round after round, on the machine as it is and under a busy loop per processor; the wall and the
    processor time of every processor's run over one processor's."""
    if not shutil.which("taskset"):
        print("all processors against one: taskset not installed (apt-get install util-linux)")
        return
    print("every processor against one (taskset -c %d), -t+0:00:01.00; x one: wall and processor time over "
          "one processor's,\nthe ratio of the medians and (the quartiles of the ratios within each round)"
          % min(os.sched_getaffinity(0)))
    print("  %-7s %-7s %-26s %10s %10s %-18s %10s %10s %-18s" % (
        "machine", "file", "program", "wall", "one", "x one", "processor", "one", "x one"))
    for loaded in (False, True):
        load = busy.start() if loaded else []
        try:
            for name, path in files:
                out = os.path.join(os.path.dirname(path), "all-one" + os.path.splitext(path)[1])
                commands = []
                for program in programs:
                    command = [program, path, out, "-t+0:00:01.00"]
                    commands += [command, one_processor(command)]
                walls, _, cpus = measure_in_turn(commands, out, runs, with_rss=False)
                for k, program in enumerate(programs):
                    wall, one_wall, cpu, one_cpu = walls[2 * k], walls[2 * k + 1], cpus[2 * k], cpus[2 * k + 1]
                    print("  %-7s %-7s %-26s %7.1f ms %7.1f ms %-18s %7.1f ms %7.1f ms %-18s" % (
                        "busy" if loaded else "as is", name, os.path.relpath(program)[-26:],
                        statistics.median(wall) * 1000, statistics.median(one_wall) * 1000,
                        ratio_text(wall, one_wall), statistics.median(cpu) * 1000,
                        statistics.median(one_cpu) * 1000, ratio_text(cpu, one_cpu)))
        finally:
            busy.stop(load)


def generate_all(folder, files):
    """Each file by its own generator process: one after another they take a minute."""
    running = []
    for path, megabytes, seed, kind in files:
        out = open(path, "wb")
        command = [sys.executable, os.path.join(HERE, "generate.py"), str(megabytes), str(seed), kind]
        running.append((subprocess.Popen(command, stdout=out), out))
    for process, out in running:
        if process.wait() != 0:
            raise SystemExit("generate.py failed")
        out.close()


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


def build_floor(folder):
    """The line floor, built as any C program of the system would be."""
    compiler = os.environ.get("CC", "cc")
    if not shutil.which(compiler):
        raise SystemExit("the line floor needs a C compiler (apt-get install gcc), or CC set")
    floor = os.path.join(folder, "line_floor")
    subprocess.run([compiler, "-O2", "-pthread", "-o", floor, os.path.join(HERE, "line_floor.c")], check=True)
    return floor


def floor_cases(floor, source, out):
    """dd+mv leaves its copy to the kernel's write-back; the durable one flushes it and its folder
    as Vaxlim does, the same work for a safe output."""
    return [("dd bs=512K + mv", ["sh", "-c", 'dd if="$0" of="$1.dd" bs=512K status=none && mv "$1.dd" "$1"',
                                 source, out]),
            ("dd fsync + mv + sync", ["sh", "-c", 'dd if="$0" of="$1.dd" bs=512K conv=fsync status=none && '
                                      'mv "$1.dd" "$1" && sync "$2"', source, out, os.path.dirname(out)]),
            ("line floor, 1 thread", [floor, source, out]),
            ("line floor, 2 threads", [floor, "-2", source, out])]


def vaxlim_cases(vaxlim, source, out, soft, hard):
    return [("vaxlim -t+0:00:05.00", [vaxlim, source, out, "-t+0:00:05.00"]),
            ("vaxlim -s, 50 points", [vaxlim, source, out, "-s" + soft]),
            ("vaxlim -h, 50 points", [vaxlim, source, out, "-h" + hard]),
            ("vaxlim -r25:23.976", [vaxlim, source, out, "-r25:23.976"])]


def quartiles(values):
    q1, _, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q3


def ratio_text(floor_walls, walls):
    """The ratio of the medians, and the quartiles of the ratios of each round: a floor's times over a
    case's, its throughput against the floor, or a case's over the same case held to one processor.

    Both ran in the same round, so a round's ratio carries little of the machine's load of the moment."""
    rounds = [f / w for f, w in zip(floor_walls, walls)]
    q1, q3 = quartiles(rounds)
    return "%4.2f (%4.2f-%4.2f)" % (statistics.median(floor_walls) / statistics.median(walls), q1, q3)


FLOOR_NAMES = ("x dd+mv", "x durable dd+mv", "x line floor 1", "x line floor 2")


def print_format(title, size, names, walls, peaks, cpus):
    print(title)
    print("  %-22s %9s %17s %6s  %-17s%-17s%-17s%-17s%8s %9s" % (("case", "median", "(q1-q3) ms", "MB/s") + FLOOR_NAMES
                                                                     + ("peak RSS", "processor")))
    for name, case_walls, rss, cpu in zip(names, walls, peaks, cpus):
        median = statistics.median(case_walls)
        q1, q3 = quartiles(case_walls)
        ratios = [ratio_text(walls[k], case_walls) for k in range(len(FLOOR_NAMES))]
        print("  %-22s %6.1f ms %17s %6.0f  %-17s%-17s%-17s%-17s%5.1f MB %6.1f ms" % (
            (name, median * 1000, "(%.1f-%.1f)" % (q1 * 1000, q3 * 1000), size / median / 1e6) + tuple(ratios)
            + (rss / 1024, statistics.median(cpu) * 1000)))


def run_format(title, source, out, vaxlim, floor, tables, runs, against):
    """The floors and Vaxlim's four modes on one file, and those of the other build, in turn; the rate
    of Vaxlim's -t."""
    cases = floor_cases(floor, source, out) + vaxlim_cases(vaxlim, source, out, *tables)
    if against:
        cases += [("other " + name[len("vaxlim "):], command)
                  for name, command in vaxlim_cases(against, source, out, *tables)]
    walls, peaks, cpus = measure_in_turn([command for _, command in cases], out, runs)
    size = os.path.getsize(source)
    print_format(title % (size / 1e6), size, [name for name, _ in cases], walls, peaks, cpus)
    return size / statistics.median(walls[len(FLOOR_NAMES)]) / 1e6


def counted_instructions(command, folder):
    """Instructions of user space, every thread's, as callgrind counts them: nearly the same from run
    to run, but for the few sets of the helpers' trials."""
    report = os.path.join(folder, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + report] + command,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True)
    with open(report) as f:
        totals = [line for line in f if line.startswith(("summary:", "totals:"))]
    os.remove(report)
    return int(totals[-1].split()[1])


def instructions_per_byte(vaxlim, floor, files, folder):
    if not shutil.which("valgrind"):
        print("instructions per byte: valgrind not installed (apt-get install valgrind)")
        return
    print("instructions per input byte, callgrind (user space only, all threads)")
    print("  %-8s %8s %16s %16s %8s" % ("format", "size", "vaxlim -t", "line floor 1", "ratio"))
    for name, path in files:  # a name of its format's extension, as Vaxlim reads no other
        out = os.path.join(folder, "callgrind" + os.path.splitext(path)[1])
        size = os.path.getsize(path)
        ours = counted_instructions([vaxlim, path, out, "-t+0:00:05.00"], folder)
        os.remove(out)
        theirs = counted_instructions([floor, path, out], folder)
        os.remove(out)
        print("  %-8s %5.1f MB %9.2f (%4.0f M) %9.2f (%4.0f M) %8.2f" % (
            name, size / 1e6, ours / size, ours / 1e6, theirs / size, theirs / 1e6, ours / theirs))


def row(name, size, wall, rss):
    rate = size / wall / 1e6
    print("%-34s %9.1f ms %9.1f MB/s  %7.1f MB RSS" % (name, wall * 1000, rate, rss / 1024))
    return rate


def stopping_subrip(path, cues):
    """SubRip whose every timing line the line rules must read ('.' before the milliseconds), with no
    empty line for a share to begin at: what a pass costs when nothing goes the short way."""
    def time_text(ms):
        return "%02d:%02d:%02d.%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)
    with open(path, "w", newline="") as out:
        for cue in range(1, cues + 1):
            out.write("%d\n%s --> %s\nHello there\n" % (cue, time_text(cue * 1000), time_text(cue * 1000 + 800)))


def small_file(path, first, line, last=""):
    """About a kilobyte: what a start-up costs, with nearly nothing to read."""
    text = first
    while len(text.encode("utf-8")) < 1024:
        text += line % (len(text) % 50)
    with open(path, "w", newline="") as out:
        out.write(text + last)


def startup(vaxlim, folder):
    files = (("script", "tiny.ass", "[Events]\r\nFormat: Layer, Start, End, Style, Text\r\n",
              "Dialogue: 0,0:00:%02d.00,0:00:59.00,Default,a line of the tiny script\r\n"),
             ("SubRip", "tiny.srt", "", "1\r\n00:00:%02d,000 --> 00:00:59,000\r\na line of the tiny file\r\n\r\n"),
             ("WebVTT", "tiny.vtt", "WEBVTT\n\n", "00:00:%02d.000 --> 00:00:59.000\na line of the tiny file\n\n"))
    for name, file_name, first, line in files:
        tiny = os.path.join(folder, file_name)
        small_file(tiny, first, line)
        out = tiny + ".out"
        size = os.path.getsize(tiny)
        if shutil.which("hyperfine"):
            report = os.path.join(folder, "hyperfine.json")
            subprocess.run(["hyperfine", "-N", "-w", "20", "-r", "300", "--style", "none", "--export-json", report,
                            "%s %s %s -t+0:00:05.00" % (vaxlim, tiny, out)], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True)
            with open(report) as f:
                median = json.load(f)["results"][0]["median"]
            how = "by hyperfine"
        else:
            median = statistics.median(run_once([vaxlim, tiny, out, "-t+0:00:05.00"], out, with_rss=False)[0]
                                       for _ in range(300))
            how = "Python's start of the process included (hyperfine not installed)"
        print("%-34s %9.2f ms median of 300 runs, %s" % ("start-up, %s of %d bytes" % (name, size), median * 1000,
                                                          how))


def timed_run(command, stdout_path=None):
    """Wall seconds of one run, its standard output into a new file where one is named."""
    out = open(stdout_path, "wb") if stdout_path else subprocess.DEVNULL
    start = time.perf_counter()
    subprocess.run(command, stdout=out, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    if stdout_path:
        out.close()
    return wall


def flush_cost(vaxlim, files, folder):
    """What putting the output on the device costs: a named output (written beside it, flushed, renamed, its
    folder flushed) against the same bytes written to standard output redirected to a new file, which is
    neither flushed nor renamed. The two run in turn, after a warm-up, their outputs removed outside the time."""
    named_out = os.path.join(folder, "flushed.out")
    plain_out = os.path.join(folder, "plain.out")
    for name, source, runs in files:
        named = [vaxlim, source, named_out, "-t+0:00:05.00"]
        plain = [vaxlim, source, "-", "-t+0:00:05.00"]
        walls = ([], [])
        for round_number in range(runs + 1):
            for k in range(2):  # each round starts with the other one
                i = (round_number + k) % 2
                for path in (named_out, plain_out):
                    if os.path.exists(path):
                        os.remove(path)
                wall = timed_run(named) if i == 0 else timed_run(plain, plain_out)
                if round_number > 0:
                    walls[i].append(wall)
        flushed, unflushed = (statistics.median(w) for w in walls)
        print("%-34s %9.2f ms flushed and renamed, %9.2f ms to standard output in a file: %+.2f ms (median of %d)"
              % ("output flush, " + name, flushed * 1000, unflushed * 1000, (flushed - unflushed) * 1000, runs))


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


def arguments():
    args = sys.argv[1:]
    runs = RUNS
    against = None
    processors_only = False
    speech = False
    while args and args[0].startswith("--"):
        if args[0] == "--rounds" and len(args) >= 2:
            runs = int(args[1])
            args = args[2:]
        elif args[0] == "--against" and len(args) >= 2:
            against = os.path.abspath(args[1])
            args = args[2:]
        elif args[0] == "--processors-only":
            processors_only = True
            args = args[1:]
        elif args[0] == "--speech":
            speech = True
            args = args[1:]
        else:
            raise SystemExit(__doc__)
    vaxlim = args[0] if args else os.path.join(HERE, "..", "build", "vaxlim")
    return os.path.abspath(vaxlim), runs, against, processors_only, speech


def processors_files(path):
    """100 MB of the large file of each format: with the busy loops, its runs take up to a second."""
    files = []
    for name, big in (("script", "big.ass"), ("SubRip", "big.srt"), ("WebVTT", "big.vtt")):
        cut = path("cut-" + big)
        whole_lines(path(big), cut, 100 * 1000 * 1000)
        files.append((name, cut))
    return files


def alignment_files(folder, rng_seed=7):
    """SubRip references of dialogue (cues of 0.8-4.5 s, 0.2-4 s apart) for ten hours, 15,000 and 60,000
    cues, and inputs that are the same cues moved by 3.2 s: (name, input, reference, cues)."""
    import random
    rng = random.Random(rng_seed)

    def write(path, times, shift):
        with open(path, "w", newline="") as out:
            for k, (start, end) in enumerate(times):
                out.write("%d\r\n%s --> %s\r\nline %d of the film\r\n\r\n" % (
                    k + 1, srt_time(start + shift), srt_time(end + shift), k + 1))

    cases = []
    for name, hours, count in (("10 h of cues", 10, None), ("15,000 cues", None, 15000), ("60,000 cues", None, 60000)):
        times, at = [], 0
        while (count is None and at < hours * 3600000) or (count is not None and len(times) < count):
            at += rng.randint(200, 4000)
            length = rng.randint(800, 4500)
            times.append((at, at + length))
            at += length
        reference = os.path.join(folder, "align-ref-%d.srt" % len(times))
        source = os.path.join(folder, "align-in-%d.srt" % len(times))
        write(reference, times, 0)
        write(source, times, 3200)
        cases.append((name, source, reference, len(times)))
    return cases


def srt_time(ms):
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def alignment(programs, folder, runs):
    """-a against a subtitle file, each case and program in turn, on the machine as it is and under a busy
    loop per processor: how the time grows with the cues (the 60,000 over the 15,000: at most 5) and ten
    hours of cues (under 2 s)."""
    cases = alignment_files(folder)
    out = os.path.join(folder, "align-out.srt")
    # A build that refuses a case (status 1) is timed all the same, and the row says so.
    refused = {(program, source) for program in programs for _, source, reference, _ in cases
               if subprocess.run([program, source, out, "-a" + reference], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL).returncode == 1}
    print("alignment against a subtitle file (-a), %d rounds in turn; the input the reference moved by 3.2 s"
          % runs)
    print("  %-7s %-14s %-26s %10s %10s %9s" % ("machine", "case", "program", "wall", "processor", "peak RSS"))
    for loaded in (False, True):
        load = busy.start() if loaded else []
        try:
            commands = [[program, source, out, "-a" + reference] for program in programs
                        for _, source, reference, _ in cases]
            walls, peaks, cpus = measure_in_turn(commands, out, runs, refusal_ok=True)
        finally:
            busy.stop(load)
        for k, program in enumerate(programs):
            medians = {}
            for j, (name, source, _, count) in enumerate(cases):
                i = k * len(cases) + j
                medians[name] = statistics.median(walls[i])
                print("  %-7s %-14s %-26s %8.2f s %8.2f s %6.1f MB%s" % (
                    "busy" if loaded else "as is", name if count >= 15000 else "%s (%d)" % (name, count),
                    os.path.relpath(program)[-26:], medians[name], statistics.median(cpus[i]), peaks[i] / 1024,
                    ", refused" if (program, source) in refused else ""))
            print("  %-7s 60,000 over 15,000 cues: %.2f times the wall time" % (
                "busy" if loaded else "as is", medians["60,000 cues"] / medians["15,000 cues"]))


def machine():
    model = "unknown processor"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return "%s, %d cores (nproc), Linux %s" % (model, os.cpu_count(), os.uname().release)


def line_counts(path):
    with open(path, "rb") as f:
        data = f.read()
    return data.count(b"\n"), data.count(b"-->")


def main():
    began = time.perf_counter()
    vaxlim, runs, against, processors_only, speech = arguments()
    programs = [vaxlim] + ([against] if against else [])
    folder = tempfile.mkdtemp(prefix="vaxlim-bench-")
    try:
        print(time.strftime("%Y-%m-%d %H:%M") + ", " + machine())
        floor = build_floor(folder)
        path = lambda name: os.path.join(folder, name)
        large = [(path("big." + kind), 200, 1, kind) for kind in ("ass", "srt", "vtt")]
        if processors_only:
            generate_all(folder, large)
            os.sync()
            all_against_one(programs, processors_files(path), max(7, runs // 3))
            return
        generate_all(folder, large + [(path("small." + kind), 10, 2, kind) for kind in ("ass", "srt", "vtt")])
        repeat_events(path("big.ass"), path("huge.ass"), 5)
        tables = (path("soft.txt"), path("hard.txt"))
        for table in tables:
            write_table(table, 50)
        os.sync()  # else the write-back of the new files falls on the first rounds' writes
        with open(path("big.ass"), "rb") as f:
            events = sum(line.startswith(b"Dialogue: ") for line in f)
        print("%d rounds after a warm-up; medians, (first-third quartile); x floor: the floor's time over the "
              "case's,\nthe ratio of the medians and (the quartiles of the ratios within each round)" % runs)
        vaxlim_rate = run_format("SSA/ASS script: %%.1f MB, %d Dialogue lines, CR LF" % events,
                                 path("big.ass"), path("out.ass"), vaxlim, floor, tables, runs, against)
        run_format("SubRip: %%.1f MB, %d lines, %d cues, CR LF" % line_counts(path("big.srt")), path("big.srt"),
                   path("out.srt"), vaxlim, floor, tables, runs, against)
        run_format("WebVTT: %%.1f MB, %d lines, %d cues, LF; NOTE blocks, cue settings, <c> tags, inner timestamps"
                   % line_counts(path("big.vtt")), path("big.vtt"), path("out.vtt"), vaxlim, floor, tables, runs,
                   against)
        all_against_one(programs, processors_files(path), max(7, runs // 3))
        alignment(programs, folder, max(3, runs // 7))
        for name in ("big.srt", "big.vtt"):
            os.remove(path(name))
        instructions_per_byte(vaxlim, floor, [("SSA/ASS", path("small.ass")), ("SubRip", path("small.srt")),
                                              ("WebVTT", path("small.vtt"))], folder)
        out = path("out.ass")
        for name, source in (("10 MB", path("small.ass")), ("1 GB", path("huge.ass"))):
            wall, rss = measure([vaxlim, source, out, "-t+0:00:05.00"], out, runs=3)
            row("vaxlim -t, " + name + " script", os.path.getsize(source), wall, rss)
        stopping = path("stopping.srt")
        stopping_subrip(stopping, 400000)
        out = path("out.srt")
        wall, rss = measure([vaxlim, stopping, out, "-t+0:00:05.00"], out, runs=3)
        row("vaxlim -t, SubRip, all line rules", os.path.getsize(stopping), wall, rss)
        # A script to a device is looked through for its events section before the pass.
        wall, rss = measure([vaxlim, path("huge.ass"), "/dev/null", "-t+0:00:05.00"], path("null-run"), runs=3)
        row("vaxlim -t, 1 GB script to /dev/null", os.path.getsize(path("huge.ass")), wall, rss)
        startup(vaxlim, folder)
        flush_cost(vaxlim, [("script of 1 KB", path("tiny.ass"), 101), ("10 MB script", path("small.ass"), 21),
                            ("210 MB script", path("big.ass"), 7)], folder)
        peers(vaxlim, folder, vaxlim_rate)
        if speech:
            # A two-hour film's speech on 4 processors against ffmpeg's extraction, quiet and busy.
            import speech_parts
            print("a film's sound decoded in parts (bench/speech_parts.py):", flush=True)
            speech_parts.main([vaxlim] + (["--before", against] if against else []))
    finally:
        shutil.rmtree(folder)
    print("the whole benchmark: %.0f s" % (time.perf_counter() - began))


if __name__ == "__main__":
    main()
