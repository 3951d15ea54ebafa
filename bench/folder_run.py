#!/usr/bin/env python3
"""Benchmark of a folder run: 20 subtitles lined up with one two-hour spoken film in one run, against
20 single runs of the same files, in the same session.

Usage: python3 bench/folder_run.py [--cache FOLDER] [--rounds N] [path/to/vaxlim]
       (default: build/vaxlim; cache /tmp/vaxlim-speech-cache; 3 rounds)

The film is bench/speech_films.py's two-hour film en-music10-120 (made into the cache once, as that
script makes it, and reused). The 20 inputs are its true lines, each start and end jittered by up
to 0.3 s, moved by an offset of up to 20 s either way or, one in four, by a frame-rate ratio. Each
round runs `vaxlim subs/ out/ -afilm.mkv` once, then `vaxlim subs/X out/X -afilm.mkv` for each of
the 20 files, one after another; the order of the two alternates from round to round. It prints the
median wall time of each, the processor time (every thread's) and the peak resident set (the
largest of the single runs'), how many of the films' opens each needed (strace), whether both wrote
the same bytes, and how many lines lie within 0.4 s of where they are spoken.
Needs python3, /usr/bin/time; strace for the opens; espeak-ng, sox and ffmpeg if the film is to be made.
"""
import argparse
import bisect
import concurrent.futures
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import speech_case  # noqa: E402
import speech_films  # noqa: E402

TOP = os.path.dirname(HERE)
FILM_NAME = "en-music10-120"
FILES = 20
SEED = 3800


def the_film(cache):
    film = next(f for f in speech_films.SPEECH_FILMS if f.name == FILM_NAME)
    speech_films.SLOTS = threading.BoundedSemaphore(max(1, len(os.sched_getaffinity(0)) // 2))
    os.makedirs(cache, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        folder, _ = speech_films.prepare(film, cache, speech_films.PAIRS, speech_case.tool_versions(), pool)
    return os.path.join(folder, speech_films.film_file(film)), os.path.join(folder, "truth.srt")


def write_inputs(folder, truth):
    rng = random.Random(SEED)
    for i in range(FILES):
        lines = speech_films.jittered(truth, random.Random("%d/%d" % (SEED, i)))
        if i % 4 == 3:
            ratio = speech_films.RATIOS[i % len(speech_films.RATIOS)][0]
            move = lambda t: t * ratio
        else:
            offset = rng.uniform(-20000, 20000)
            move = lambda t: t + offset
        cues = [(int(round(move(s))), int(round(move(e))), text) for s, e, text in lines]
        speech_case.write_subrip(os.path.join(folder, "part%02d.srt" % i), [c for c in cues if c[0] >= 0])


def film_opens(command, film):
    """How often the run opened the film, or None without strace."""
    if not shutil.which("strace"):
        return None
    with tempfile.NamedTemporaryFile(delete=False) as log:
        pass
    subprocess.run(["strace", "-f", "-qq", "-e", "trace=openat", "-o", log.name] + command,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    with open(log.name) as f:
        opens = sum(1 for line in f if '"%s"' % film in line and "= -1" not in line)
    os.remove(log.name)
    return opens


def within(output, truth, limit=400):
    """Lines of the output within the limit of where the nearest true line is spoken."""
    if not os.path.exists(output):
        return 0, 0
    starts = sorted(s for s, _, _ in truth)
    got = speech_case.read_subrip(output)
    close = 0
    for s, _, _ in got:
        k = bisect.bisect_left(starts, s)
        near = min(abs(s - starts[j]) for j in (k - 1, k) if 0 <= j < len(starts))
        close += near <= limit
    return close, len(got)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("vaxlim", nargs="?", default=os.path.join(TOP, "build", "vaxlim"))
    parser.add_argument("--cache", default=speech_films.DEFAULT_CACHE)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    vaxlim = os.path.abspath(args.vaxlim)
    film, truth_path = the_film(os.path.abspath(args.cache))
    truth = speech_case.read_subrip(truth_path)
    print("machine: %s" % speech_case.machine())
    print("vaxlim: %s" % vaxlim)
    print("film: %s (%.1f MB, %d lines)" % (film, os.path.getsize(film) / 1e6, len(truth)))
    work = tempfile.mkdtemp(prefix="vaxlim-folder-bench-")
    try:
        subs, out_folder, out_single = (os.path.join(work, n) for n in ("subs", "folder", "single"))
        os.makedirs(subs)
        os.makedirs(out_single)
        write_inputs(subs, truth)
        names = sorted(os.listdir(subs))
        folder_command = [vaxlim, subs, out_folder, "-a" + film]
        single_commands = [[vaxlim, os.path.join(subs, n), os.path.join(out_single, n), "-a" + film] for n in names]
        folder_runs, single_runs = [], []
        for round_number in range(args.rounds):
            def folder_round():
                shutil.rmtree(out_folder, ignore_errors=True)
                wall, cpu, rss, status, _ = speech_case.run_once(folder_command)
                folder_runs.append((wall, cpu, rss, status))

            def single_round():
                results = [speech_case.run_once(c) for c in single_commands]
                single_runs.append((sum(r[0] for r in results), sum(r[1] for r in results), max(r[2] for r in results),
                                    max(r[3] for r in results)))
            for step in ((folder_round, single_round) if round_number % 2 == 0 else (single_round, folder_round)):
                step()
        same = all(open(os.path.join(out_folder, n), "rb").read() == open(os.path.join(out_single, n), "rb").read()
                   for n in names if os.path.exists(os.path.join(out_single, n)))
        written = sum(1 for n in names if os.path.exists(os.path.join(out_folder, n)))
        close = [within(os.path.join(out_folder, n), truth) for n in names]
        print("%d files, %d rounds, the median of each:" % (FILES, args.rounds))
        for label, runs in (("one folder run", folder_runs), ("20 single runs", single_runs)):
            print("  %-15s wall %6.2f s  processor %6.2f s  peak RSS %6.1f MB  worst status %d" % (
                label, statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs),
                max(r[2] for r in runs) / 1024, max(r[3] for r in runs)))
        print("  ratio of the walls: %.1f" % (statistics.median(r[0] for r in single_runs) /
                                             statistics.median(r[0] for r in folder_runs)))
        opens_folder = film_opens(folder_command, film)
        if opens_folder is not None:
            opens_single = sum(film_opens(c, film) for c in single_commands)
            print("  opens of the film: %d in the folder run, %d in the 20 single runs" % (opens_folder, opens_single))
        print("  outputs: %d of %d written; the same bytes as the single runs': %s" % (written, FILES, same))
        print("  lines within 0.4 s of their speech: %d of %d" % (sum(c for c, _ in close), sum(n for _, n in close)))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
