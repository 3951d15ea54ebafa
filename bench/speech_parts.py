#!/usr/bin/env python3
"""Benchmark of decoding a film's sound in parts side by side: a two-hour spoken film, quiet and under load.

Usage: python3 bench/speech_parts.py [--before PROGRAM] [--processors N] [--rounds N] [--cache FOLDER] [path/to/vaxlim]

Takes speech_films.py's two-hour film en-music10-120 (made once in the cache, as that script makes
it: Opus 12 kbit/s in MKV) and a copy of it whose sound is MP3 (128 kbit/s, stereo, 48 kHz, made by
ffmpeg from the Opus sound, kept beside it). On the first N processors the process may use
(default 4, by sched_setaffinity), it times in turn, each round: ffmpeg's extraction
(`ffmpeg -i film -vn -ac 1 -ar 16000 -f s16le -`), `vaxlim truth.srt OUT -afilm` and, with
--before, the same with another build of the program; first on the quiet machine, then with a
busy loop on each of the N processors, which it starts before and stops after those runs. It
prints each command's median wall time, processor time and peak memory, the ratio to ffmpeg, the
speech spans the program reports, whether the outputs are byte for byte the same as --before's,
and the machine's load average around each block.
"""
import argparse
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import busy  # noqa: E402
import speech_case  # noqa: E402
import speech_films  # noqa: E402

FILM = "en-music10-120"
SPANS = re.compile(r"(?:найдено отрезков речи|speech spans found): (\d+)")


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def mp3_copy(folder):
    path = os.path.join(folder, "film-mp3.mkv")
    if not os.path.exists(path):
        part = path + ".part.mkv"
        subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", os.path.join(folder, "film.mkv"), "-c:v", "copy",
                        "-c:a", "libmp3lame", "-b:a", "128k", "-ac", "2", "-ar", "48000", part], check=True)
        os.rename(part, path)
    return path


def timed(command, processors, output=None):
    """Wall seconds, processor seconds, peak MB and stdout+stderr of one run on the given processors."""
    clock = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL if output is None else subprocess.PIPE,
                             stderr=subprocess.STDOUT, preexec_fn=lambda: os.sched_setaffinity(0, processors))
    out = child.stdout.read().decode("utf-8", "replace") if output is not None else ""
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - clock
    if status != 0 and output is not None:
        print("  %s: status %d\n%s" % (" ".join(command), status, out), flush=True)
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("vaxlim", nargs="?", default=os.path.join(TOP, "build", "vaxlim"))
    parser.add_argument("--before", help="another build of the program, run beside it")
    parser.add_argument("--processors", type=int, default=4, help="how many processors the runs may use (default 4)")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--cache", default=speech_films.DEFAULT_CACHE)
    parser.add_argument("--pairs", default=speech_films.PAIRS)
    args = parser.parse_args(argv)
    programs = [("after", os.path.abspath(args.vaxlim))]
    if args.before:
        programs.insert(0, ("before", os.path.abspath(args.before)))
    for _, program in programs:
        if not os.access(program, os.X_OK):
            raise SystemExit("%s: no such program" % program)
    usable = sorted(os.sched_getaffinity(0))
    if args.processors > len(usable):
        raise SystemExit("only %d processors to use" % len(usable))
    processors = set(usable[:args.processors])

    film = next(f for f in speech_films.SPEECH_FILMS if f.name == FILM)
    os.makedirs(args.cache, exist_ok=True)
    import concurrent.futures
    with concurrent.futures.ThreadPoolExecutor(max(1, len(usable) // 2)) as pool:
        folder, _ = speech_films.prepare(film, args.cache, args.pairs, speech_case.tool_versions(), pool)
    films = [("Opus", os.path.join(folder, "film.mkv")), ("MP3", mp3_copy(folder))]
    truth = os.path.join(folder, "truth.srt")
    print("machine: %s; the runs on processors %s" % (speech_case.machine(), ",".join(map(str, sorted(processors)))))
    for name, program in programs:
        print("%s: %s" % (name, program))

    scratch = tempfile.mkdtemp(prefix="vaxlim-parts-")
    runs = {}  # (condition, film, command) -> [(wall, cpu, mb)]
    spans, outputs, loads = {}, {}, {}
    loops = []
    try:
        for round_ in range(args.rounds):
            for condition in ("quiet", "busy"):
                if condition == "busy":
                    loops = busy.start(processors)
                loads.setdefault(condition, []).append(load())
                for film_name, path in films:
                    wall, cpu, mb, _ = timed(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vn", "-ac", "1", "-ar",
                                              "16000", "-f", "s16le", "-"], processors)
                    runs.setdefault((condition, film_name, "ffmpeg"), []).append((wall, cpu, mb))
                    for name, program in programs:
                        out = os.path.join(scratch, "%s-%s.srt" % (name, film_name))
                        wall, cpu, mb, text = timed([program, truth, out, "-a" + path], processors, output=True)
                        runs.setdefault((condition, film_name, name), []).append((wall, cpu, mb))
                        found = SPANS.search(text)
                        spans.setdefault((film_name, name), set()).add(found.group(1) if found else "?")
                        with open(out, "rb") as f:
                            outputs.setdefault((film_name, name), set()).add(f.read())
                loads[condition][-1] += " -> " + load()
                if loops:
                    busy.stop(loops)
                    loops = []
    finally:
        busy.stop(loops)
        shutil.rmtree(scratch, ignore_errors=True)

    print("\n%d rounds, medians; 'busy': a busy loop on each of the %d processors" % (args.rounds, len(processors)))
    for condition in ("quiet", "busy"):
        print("load averages around the %s runs: %s" % (condition, "; ".join(loads[condition])))
    print("| film | command | quiet: wall, CPU, peak | of ffmpeg | busy: wall, CPU | of ffmpeg |")
    print("|---|---|---|---|---|---|")
    for film_name, _ in films:
        for command in ["ffmpeg"] + [name for name, _ in programs]:
            cells = []
            for condition in ("quiet", "busy"):
                rows = runs[(condition, film_name, command)]
                wall = statistics.median(r[0] for r in rows)
                cpu = statistics.median(r[1] for r in rows)
                mb = max(r[2] for r in rows)
                base = statistics.median(r[0] for r in runs[(condition, film_name, "ffmpeg")])
                cells.append("%.2f s, %.2f s, %.0f MB" % (wall, cpu, mb) if condition == "quiet" else "%.2f s, %.2f s" % (wall, cpu))
                cells.append("%.2f" % (wall / base))
            print("| %s | %s | %s |" % (film_name, command, " | ".join(cells)))
    for film_name, _ in films:
        for name, _ in programs:
            print("%s, %s: speech spans %s; %s" % (film_name, name, "/".join(sorted(spans[(film_name, name)])),
                                                   "the same output every run" if len(outputs[(film_name, name)]) == 1
                                                   else "outputs differ from run to run"))
        if args.before:
            same = outputs[(film_name, "before")] == outputs[(film_name, "after")]
            print("%s: after's output %s before's" % (film_name, "is byte for byte" if same else "differs from"))


if __name__ == "__main__":
    main()
