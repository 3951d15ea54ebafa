#!/usr/bin/env python3
"""Benchmark of the alignment to a film's speech: a two-hour spoken film, made from a real subtitle.

Usage: python3 bench/speech_case.py [--cache FOLDER] [--jobs N] [path/to/vaxlim]   (default: build/vaxlim)

Synthesises, with a fixed seed, two hours of sound: each cue of tests/fixtures/align/film.srt (a
real film's SubRip, 1 h 27 min) said by espeak-ng from its start, then varied copies of the film's
cues (other gaps, durations, speeds and pitches) up to two hours; under them four plucked chords, a
held bass and pink noise, 10 dB under the speech, as tests/fixtures/speech/make_fixtures.sh mixes
them. Muxed with a black 32x32 video into MKV (Opus 12 kbit/s). Without --cache it is made in a
temporary folder and removed; with it, made once and reused while its inputs stay the same.

Then it moves the true cues (an offset; an offset and an ad break; a frame-rate ratio), lines each
up again with `vaxlim IN OUT -afilm.mkv` and with a SubRip reference of the true cues, and times
ffmpeg's extraction of the sound to 16 kHz mono, the commands in turn, three rounds. It prints the
median wall time and the share of lines placed within 0.1, 0.2 and 0.4 s of their true start.
Needs python3, espeak-ng, sox and ffmpeg (libopus, libx264); /usr/bin/time for CPU time and memory.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
FILM = os.path.join(TOP, "tests", "fixtures", "align", "film.srt")
TIME = "/usr/bin/time"
ROUNDS = 3

# Raise when the sound made from the same inputs changes, so that a cache is made again.
GENERATION = 1
SEED = 2500
RATE = 16000
LENGTH_MS = 2 * 3600 * 1000
SNR_DB = 10          # speech RMS over its cues against the background's RMS
MOST_TEMPO = 1.6     # a cue's speech is sped up at most this much, then cut
TAIL_MS = 2000       # sound after the last cue
BAR_MS = 6000

SOX_ENV = dict(os.environ, SOX_OPTS="-R")  # the same noise and dither on every run
TIMING = re.compile(r"(\d+):(\d+):(\d+)[,.](\d+)\s*-->\s*(\d+):(\d+):(\d+)[,.](\d+)")


def read_subrip(path):
    """(start, end, text) in ms of each cue; a fraction of any width counts milliseconds, as players read it."""
    with open(path, encoding="utf-8-sig", errors="replace") as f:
        blocks = re.split(r"\n[ \t]*\n", f.read().replace("\r\n", "\n").strip())
    cues = []
    for block in blocks:
        lines = block.split("\n")
        for k, line in enumerate(lines):
            m = TIMING.search(line)
            if m:
                g = [int(x) for x in m.groups()]
                cues.append((((g[0] * 60 + g[1]) * 60 + g[2]) * 1000 + g[3],
                             ((g[4] * 60 + g[5]) * 60 + g[6]) * 1000 + g[7], " ".join(lines[k + 1:])))
                break
    return cues


def srt_time(ms):
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def write_subrip(path, cues):
    with open(path, "w", newline="") as f:
        for n, (s, e, text) in enumerate(cues, 1):
            f.write("%d\r\n%s --> %s\r\n%s\r\n\r\n" % (n, srt_time(s), srt_time(e), text))


def spoken_text(text):
    """As the fixtures read it: the OCR's "l" for "I" as "I", and no speaker dashes."""
    text = re.sub(r"(^|[^A-Za-z])l(?=[ ']|$)", r"\1I", text)
    text = re.sub(r"(^| )- ", r"\1", text)
    return text.lstrip("- ") or "hm"


# ---------------------------------------------------------------- the film


def true_cues(rng):
    """The film's cues at 170 words a minute, then varied copies of its dialogue up to two hours.

    A copy keeps the rhythm of speech but no stretch of its timing: each gap and duration scaled by
    its own factor, each cue said at its own speed and pitch."""
    film = [(s, e, t, 170, 50) for s, e, t in read_subrip(FILM)]
    dialogue = film[1:-1]  # not the credits of the subtitle's source
    limit = LENGTH_MS - TAIL_MS
    out = [c for c in film if c[1] <= limit]
    at = film[-1][1] + 5000
    while True:
        previous = dialogue[0][0]
        for s, e, text, _, _ in dialogue:
            at += int((s - previous) * rng.uniform(0.6, 1.4))
            previous = s
            end = at + max(500, int((e - s) * rng.uniform(0.7, 1.3)))
            if end > limit:
                return out
            out.append((at, end, text, rng.randint(150, 190), rng.randint(35, 65)))
        at += 10000


def say(work, index, cue, room):
    """The cue's speech as 16 kHz s16 samples, from its first sound to its last, fitted into room samples."""
    _, _, text, speed, pitch = cue
    wav = os.path.join(work, "say%d.wav" % index)
    said = os.path.join(work, "said%d.raw" % index)
    raw = ["-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "1"]
    subprocess.run(["espeak-ng", "-v", "en-us", "-s", str(speed), "-p", str(pitch), "-w", wav, spoken_text(text)],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["sox", wav] + raw + [said, "silence", "1", "0.005", "0.3%", "reverse", "silence", "1", "0.005", "0.3%", "reverse",
                    "norm", "-3"], check=True, env=SOX_ENV, stderr=subprocess.DEVNULL)  # dither clips a few samples
    os.remove(wav)
    with open(said, "rb") as f:
        samples = f.read()
    fitted = False
    if len(samples) // 2 > room:
        tempo = min(MOST_TEMPO, len(samples) / 2 / room)
        subprocess.run(["sox"] + raw + [said] + raw + [said + ".fit", "tempo", "-s", "%.6f" % tempo,
                        "trim", "0", "%ds" % room], check=True, env=SOX_ENV)
        with open(said + ".fit", "rb") as f:
            samples = f.read()
        os.remove(said + ".fit")
        fitted = True
    os.remove(said)
    return samples, fitted


def rms_db(path, *form):
    out = subprocess.run(["sox"] + list(form) + [path, "-n", "stats"], capture_output=True, text=True,
                         env=SOX_ENV, check=True).stderr
    values = dict((m.group(1), float(m.group(2))) for m in re.finditer(r"^(RMS lev dB|Pk lev dB)\s+(-?[0-9.]+)", out, re.M))
    return values["RMS lev dB"], values["Pk lev dB"]


def sox(*args):
    subprocess.run(["sox", "-V1"] + list(args), check=True, env=SOX_ENV)  # the mix's dither clips a few samples


def make_film(folder, jobs):
    """film.mkv and truth.srt in folder; returns what was made and how long each step took."""
    steps = {}
    clock = time.perf_counter()
    rng = random.Random(SEED)
    cues = true_cues(rng)
    work = os.path.join(folder, "work")
    os.makedirs(work, exist_ok=True)
    total = LENGTH_MS * RATE // 1000
    rooms = []
    for i, (s, e, *_rest) in enumerate(cues):
        following = cues[i + 1][0] if i + 1 < len(cues) else e + 500
        rooms.append((following - s - 40) * RATE // 1000)
    speech = bytearray(total * 2)
    fitted = 0
    with open(os.path.join(work, "spoken-only.raw"), "wb") as spoken:
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            said = pool.map(lambda i: say(work, i, cues[i], rooms[i]), range(len(cues)))
            for (s, *_rest), (samples, was_fitted) in zip(cues, said):
                at = s * RATE // 1000 * 2
                speech[at:at + len(samples)] = samples
                spoken.write(samples)
                fitted += was_fitted
    assert len(speech) == total * 2
    with open(os.path.join(work, "speech.raw"), "wb") as f:
        f.write(speech)
    del speech
    steps["speech, espeak-ng x %d" % jobs] = time.perf_counter() - clock

    clock = time.perf_counter()
    raw = ["-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "1"]
    w = lambda name: os.path.join(work, name)
    seconds = "%.3f" % (LENGTH_MS / 1000)
    chords = ((130.81, 329.63, 392.00), (110.00, 261.63, 329.63), (174.61, 349.23, 440.00), (196.00, 392.00, 493.88))
    for k, notes in enumerate(chords):  # sox plucks at 44.1-48 kHz only
        pluck = subprocess.Popen(["sox", "-r", "48000", "-n", "-c", "3", "-t", "raw", "-b", "16", "-e", "signed", "-",
                                  "synth", "0.75"] + [x for n in notes for x in ("pluck", "%.2f" % n)],
                                 stdout=subprocess.PIPE, env=SOX_ENV)
        subprocess.run(["sox", "-v", "0.3", "-t", "raw", "-r", "48000", "-c", "3", "-b", "16", "-e", "signed", "-",
                        "-c", "1", "-r", str(RATE), w("c%d.wav" % k), "remix", "1-3"], stdin=pluck.stdout,
                       check=True, env=SOX_ENV)
        pluck.stdout.close()
        if pluck.wait():
            raise SystemExit("sox pluck failed")
    sox(*[w("c%d.wav" % k) for k in range(4) for _ in range(2)], w("bar.wav"))
    bars = (LENGTH_MS + BAR_MS - 1) // BAR_MS
    sox(w("bar.wav"), w("tones.wav"), "repeat", str(bars - 1), "trim", "0", "%ds" % total)
    sox("-r", str(RATE), "-n", "-c", "1", w("bass.wav"), "synth", seconds, "sine", "65.41", "tremolo", "0.25", "40")
    sox("-r", str(RATE), "-n", "-c", "1", w("noise.wav"), "synth", seconds, "pinknoise")
    sox("-m", "-v", "0.5", w("tones.wav"), "-v", "0.25", w("bass.wav"), "-v", "0.25", w("noise.wav"), w("background-raw.wav"))
    for name in ("tones.wav", "bass.wav", "noise.wav"):
        os.remove(w(name))
    speech_db, _ = rms_db(w("spoken-only.raw"), *raw)
    raw_db, _ = rms_db(w("background-raw.wav"))
    gain = speech_db - SNR_DB - raw_db
    sox("-m", *raw, "-v", "0.5", w("speech.raw"), "-v", "%.6f" % (0.5 * 10 ** (gain / 20)), w("background-raw.wav"),
        "-b", "16", w("mix.wav"))
    _, peak_db = rms_db(w("mix.wav"))
    steps["background and mix, sox"] = time.perf_counter() - clock

    clock = time.perf_counter()
    film = os.path.join(folder, "film.mkv")
    exact = ["-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1"]
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "color=c=black:s=32x32:r=2:d=%s" % seconds, "-i", w("mix.wav"), "-map", "0:v", "-map", "1:a",
                    "-c:v", "libx264", "-preset", "veryslow", "-crf", "51", "-pix_fmt", "yuv420p",
                    "-c:a", "libopus", "-b:a", "12k", "-ac", "1", "-shortest"] + exact + [film], check=True)
    steps["mux, ffmpeg (Opus 12 kbit/s)"] = time.perf_counter() - clock
    shutil.rmtree(work)
    write_subrip(os.path.join(folder, "truth.srt"), [c[:3] for c in cues])
    return {"cues": len(cues), "film cues": sum(1 for c in cues if c[3:] == (170, 50)), "fitted": fitted, "speech dB": speech_db,
            "background dB": speech_db - SNR_DB, "peak dB": peak_db, "size": os.path.getsize(film), "steps": steps}


def tool_versions():
    lines = []
    for command in (["espeak-ng", "--version"], ["sox", "--version"], ["ffmpeg", "-version"]):
        out = subprocess.run(command, capture_output=True, text=True).stdout
        lines.append(out.splitlines()[0] if out else "")
    return lines


def film_key():
    h = hashlib.sha256()
    with open(FILM, "rb") as f:
        h.update(f.read())
    h.update(repr((GENERATION, SEED, RATE, LENGTH_MS, SNR_DB, MOST_TEMPO, TAIL_MS, BAR_MS, tool_versions())).encode())
    return h.hexdigest()


def prepare(folder, jobs):
    """The film in folder, made unless a run with the same inputs made it there."""
    key_path = os.path.join(folder, "film.json")
    key = film_key()
    if os.path.exists(key_path) and os.path.exists(os.path.join(folder, "film.mkv")):
        with open(key_path) as f:
            made = json.load(f)
        if made.get("key") == key:
            made["cached"] = True
            return made
    os.makedirs(folder, exist_ok=True)
    clock = time.perf_counter()
    made = make_film(folder, jobs)
    made["seconds"] = time.perf_counter() - clock
    made["key"] = key
    with open(key_path, "w") as f:
        json.dump(made, f, indent=1)
    made["cached"] = False
    return made


# ---------------------------------------------------------------- the cases


def moved_inputs(truth):
    """(name, input cues): the true cues moved as a wrong subtitle would be."""
    offset = [(s + 2500, e + 2500, t) for s, e, t in truth]
    at = 40 * 60 * 1000
    ad = [(s + 2500 + (30000 if s >= at else 0), e + 2500 + (30000 if s >= at else 0), t) for s, e, t in truth]
    ratio = [(s * 25000 // 23976, e * 25000 // 23976, t) for s, e, t in truth]
    return [("offset +2.5 s", offset), ("offset, 30 s break at 40 min", ad), ("ratio 25/23.976", ratio)]


def run_once(command, output=None, keep_stdout=False):
    """Wall seconds, CPU seconds, peak RSS in KB, exit status and standard output of one run."""
    if output and os.path.exists(output):
        os.remove(output)
    stats = tempfile.NamedTemporaryFile(delete=False)
    stats.close()
    timed = [TIME, "-f", "%U %S %M", "-o", stats.name] + command if os.path.exists(TIME) else command
    start = time.perf_counter()
    run = subprocess.run(timed, stdout=subprocess.PIPE if keep_stdout else subprocess.DEVNULL,
                         stderr=subprocess.STDOUT if keep_stdout else subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    cpu, rss = float("nan"), float("nan")
    with open(stats.name) as f:
        fields = f.read().split()
    os.remove(stats.name)
    if len(fields) >= 3:
        cpu, rss = float(fields[-3]) + float(fields[-2]), int(fields[-1])
    return wall, cpu, rss, run.returncode, run.stdout.decode("utf-8", "replace") if keep_stdout else ""


def accuracy(output, truth):
    """Shares of lines within 0.1, 0.2 and 0.4 s of their true start, the median and largest error."""
    if not os.path.exists(output):
        return None
    got = read_subrip(output)
    if len(got) != len(truth):
        raise SystemExit("%s: %d cues, %d expected" % (output, len(got), len(truth)))
    errors = sorted(abs(g[0] - t[0]) for g, t in zip(got, truth))
    share = lambda limit: sum(1 for x in errors if x <= limit) / len(errors)
    return share(100), share(200), share(400), statistics.median(errors), errors[-1]


def summary_of(said):
    """What the program said of one run, less the names and the table's points, and how many points."""
    lines = [l for l in said.splitlines() if l.strip()]
    shifts = sum(1 for l in lines if re.match(r"^\d+: ", l))
    return [l for l in lines if not re.match(r"^\d+: ", l) and not l.startswith(("Входной", "Выходной"))], shifts


def machine():
    model = ""
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return "%d cores (nproc), %s, %s" % (len(os.sched_getaffinity(0)), model, os.uname().release)


def median(results, k):
    return statistics.median(r[k] for r in results)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("vaxlim", nargs="?", default=os.path.join(TOP, "build", "vaxlim"))
    parser.add_argument("--cache", help="folder to make the film in once and reuse")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)), help="espeak-ng processes at once")
    args = parser.parse_args()
    vaxlim = os.path.abspath(args.vaxlim)
    for tool in ("espeak-ng", "sox", "ffmpeg"):
        if not shutil.which(tool):
            raise SystemExit("%s: not installed" % tool)
    scratch = tempfile.mkdtemp(prefix="vaxlim-speech-")
    try:
        folder = os.path.abspath(args.cache) if args.cache else scratch
        print("machine: %s" % machine())
        made = prepare(folder, args.jobs)
        print("film: %d cues (%d of film.srt, then varied copies), %d sped up or cut to end before the next;"
              " %.0f min, %.1f MB MKV" % (made["cues"], made["film cues"], made["fitted"], LENGTH_MS / 60000,
                                         made["size"] / 1e6))
        print("  speech %.1f dB RMS over its cues, background %.1f dB RMS (%d dB), mix peak %.1f dB"
              % (made["speech dB"], made["background dB"], SNR_DB, made["peak dB"]))
        print("  generated in %.1f s%s: %s" % (made["seconds"], " (an earlier run, reused from the cache)" if made["cached"] else "",
                                            ", ".join("%s %.1f s" % kv for kv in made["steps"].items())))
        film = os.path.join(folder, "film.mkv")
        truth_path = os.path.join(folder, "truth.srt")
        truth = read_subrip(truth_path)
        cases = []
        for name, cues in moved_inputs(truth):
            path = os.path.join(scratch, "in%d.srt" % len(cases))
            write_subrip(path, cues)
            cases.append((name, path))
        out = os.path.join(scratch, "out.srt")
        extract = ["ffmpeg", "-nostdin", "-v", "error", "-i", film, "-vn", "-ac", "1", "-ar", "16000", "-f", "s16le", "-"]
        commands = [("ffmpeg extraction", extract, None)]
        for name, path in cases:
            commands.append(("%s, -a film.mkv" % name, [vaxlim, path, out, "-a" + film], path))
            commands.append(("%s, -a truth.srt" % name, [vaxlim, path, out, "-a" + truth_path], path))
        with open(film, "rb") as f:  # the page cache
            while f.read(1 << 20):
                pass
        results = [[] for _ in commands]
        scores = [None] * len(commands)
        for round_number in range(ROUNDS):
            for k in range(len(commands)):  # each round starts one further on
                i = (round_number + k) % len(commands)
                name, command, _ = commands[i]
                results[i].append(run_once(command, out, keep_stdout=command[0] == vaxlim))
                if command[0] == vaxlim:
                    scores[i] = accuracy(out, truth)
        print("\n%-44s %9s %9s %8s %7s %7s %7s %9s %9s" % ("case (%d rounds, median)" % ROUNDS, "wall", "CPU", "RSS",
                                                         "<=0.1 s", "<=0.2 s", "<=0.4 s", "median", "worst"))
        for (name, command, _), result, score in zip(commands, results, scores):
            statuses = sorted(set(r[3] for r in result))
            line = "%-44s %7.2f s %7.2f s %5.0f MB" % (name, median(result, 0), median(result, 1), median(result, 2) / 1024)
            if score:
                line += " %6.1f%% %6.1f%% %6.1f%% %6d ms %6d ms" % (score[0] * 100, score[1] * 100, score[2] * 100,
                                                                score[3], score[4])
            elif command[0] == vaxlim:
                line += "  no output"
            if statuses != [0]:
                line += "  exit %s" % ",".join(map(str, statuses))
            print(line)
        ffmpeg_wall = median(results[0], 0)
        print("\ndecoding and detection (the -a film.mkv run less the -a truth.srt run of the same input):")
        for k in range(len(cases)):
            speech, subtitle = results[1 + 2 * k], results[2 + 2 * k]
            share = median(speech, 0) - median(subtitle, 0)
            print("  %-40s %6.2f s against ffmpeg's extraction %.2f s: %.2f of it (target: at most 1) %s"
                  % (cases[k][0], share, ffmpeg_wall, share / ffmpeg_wall, "met" if share <= ffmpeg_wall else "NOT MET"))
        print("\nplacement (target: at least 90 % within 0.2 s and 97 % within 0.4 s):")
        for k in range(len(cases)):
            score = scores[1 + 2 * k]
            met = score and score[1] >= 0.90 and score[2] >= 0.97
            print("  %-40s %s" % (cases[k][0], "met" if met else "NOT MET" + ("" if score else ", refused")))
        print("\nwhat the program said (-a film.mkv, its last run; less the names and the points):")
        for k in range(len(cases)):
            said, shifts = summary_of(results[1 + 2 * k][-1][4])
            print("  %s: exit %d, %d points" % (cases[k][0], results[1 + 2 * k][-1][3], shifts))
            for line in said:
                print("    " + line)
    finally:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
