#!/usr/bin/env python3
"""Benchmark of the automatic alignment's mapping, from a real film's subtitle timing.

Usage: python3 bench/align_case.py [CORPUS_FOLDER]   (default: ../shared/corpus beside the checkout)

Builds bench/align_bench.cpp with the retime room's sources (g++, -O3), makes its cases with a
fixed seed in a temporary folder and prints, per case, the share of input lines placed within
0.1 s and 0.2 s of the truth and the fastest of five runs. Then it measures the fit of unrelated
pairs (the events of two different real files) against related ones, which the refusal threshold
is chosen from.

The truth is the film's own timing (aegisub2-fonts-after-events-crlf.ass, 1046 events) and a
copy of its first half with every gap and duration varied, for two hours; seven varied copies,
every line split in two, for ten hours. The input is made from the truth by a ratio, an offset and
breaks: an ad break put into the input (its later lines come later) and a scene cut out of it
(its lines go, and the input closes the gap). The reference is the truth with lines split, merged,
dropped and added, exactly timed or jittered by up to 0.2 s at each start and end.
"""
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
FILM = "aegisub2-fonts-after-events-crlf.ass"
DIALOGUE = re.compile(rb"^Dialogue:\s*[^,]*,\s*(\d+):(\d+):(\d+)[.:](\d+)\s*,\s*(\d+):(\d+):(\d+)[.:](\d+)\s*,")


def read_script_events(path):
    """(start, end) in ms of every Dialogue line of an SSA/ASS script in an 8-bit encoding or UTF-8."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
        data = data.decode("utf-16").encode("utf-8")
    events = []
    for line in re.split(rb"\r\n|\r|\n", data):
        m = DIALOGUE.match(line)
        if m:
            h, mi, s, c, h2, mi2, s2, c2 = (int(x) for x in m.groups())
            events.append((((h * 60 + mi) * 60 + s) * 1000 + c * 10, ((h2 * 60 + mi2) * 60 + s2) * 1000 + c2 * 10))
    return events


def varied_copy(film, base, rng):
    """The film's lines from base on, each gap and duration scaled by its own factor: the same
    rhythm of speech, but no stretch of it timed as the original, as in another film."""
    out = []
    at = base
    previous_start = film[0][0]
    for s, e in film:
        at += int((s - previous_start) * rng.uniform(0.6, 1.4))
        previous_start = s
        out.append((at, at + max(300, int((e - s) * rng.uniform(0.7, 1.3)))))
    return out


def span_of(lines):
    return max(e for _, e in lines) + 60000


def two_hour_truth(film, rng):
    """The film, then a varied copy of its first half."""
    film = sorted(film)
    return film + varied_copy(film[: len(film) // 2], span_of(film), rng)


def ten_hour_truth(film, rng):
    """Seven varied copies of the film, each line split in two at a varied point."""
    film = sorted(film)
    truth = []
    base = 0
    for copy in range(7):
        lines = varied_copy(film, base, rng)
        base = span_of(lines)
        for s, e in lines:
            if e - s < 600:
                truth.append((s, e))
                continue
            cut = s + int((e - s) * rng.uniform(0.35, 0.65))
            truth.append((s, cut))
            truth.append((cut + rng.randint(0, 120), e))
    return truth


def long_truth(film, count, rng):
    """Varied copies of the film one after another, up to count lines."""
    film = sorted(film)
    truth = []
    while len(truth) < count:
        truth += varied_copy(film, span_of(truth) if truth else 0, rng)
    return truth[:count]


def make_input(truth, ratio, offset, breaks, rng):
    """Input lines (file order) and their true starts: truth = round(input * ratio) + shift.

    breaks: (line index, kind, amount): "ad" puts amount ms into the input before that line; "cut"
    removes amount lines of the truth from there and closes the gap."""
    num, den = ratio
    shift = offset
    cuts = {}
    changes = {}
    for index, kind, amount in breaks:
        if kind == "ad":
            changes[index] = -amount
        else:
            cuts[index] = amount
    lines = []
    i = 0
    while i < len(truth):
        if i in changes:
            shift += changes[i]
        if i in cuts:
            n = cuts[i]
            shift += truth[i + n][0] - truth[i][0]
            i += n
            continue
        s, e = truth[i]
        lines.append(((s - shift) * den // num, (e - shift) * den // num, s))
        i += 1
    order = list(range(len(lines)))
    for k in range(0, len(order) - 1, 97):  # a few neighbours out of order, as real files have
        order[k], order[k + 1] = order[k + 1], order[k]
    return [lines[k] for k in order]


def make_reference(truth, jitter, rng):
    """The truth with about 10 % of lines split, 7 % merged with the next, 7 % dropped and 4 % added."""
    out = []
    i = 0
    while i < len(truth):
        s, e = truth[i]
        r = rng.random()
        if r < 0.07:
            i += 1
            continue
        if r < 0.14 and i + 1 < len(truth) and truth[i + 1][0] - e < 1500:
            out.append((s, max(e, truth[i + 1][1])))
            i += 2
            continue
        if r < 0.24 and e - s > 800:
            cut = s + (e - s) // 2
            out.append((s, cut))
            out.append((cut, e))
        else:
            out.append((s, e))
        if rng.random() < 0.04 and i + 1 < len(truth) and truth[i + 1][0] - e > 3000:
            a = e + rng.randint(300, 1000)
            out.append((a, a + rng.randint(1000, 2500)))
        i += 1
    if jitter:
        moved = []
        for s, e in out:
            s2 = s + rng.randint(-jitter, jitter)
            e2 = e + rng.randint(-jitter, jitter)
            moved.append((max(0, s2), max(e2, s2 + 100)))
        out = moved
    return out


def write_events(path, events):
    with open(path, "w") as f:
        for event in events:
            f.write("%d %d\n" % (event[0], event[1]))


def build(folder):
    program = os.path.join(folder, "align_bench")
    align = os.path.join(TOP, "align")
    sources = [os.path.join(HERE, "align_bench.cpp")] + [
        os.path.join(align, name) for name in sorted(os.listdir(align))
        if name.endswith(".cpp") and not name.endswith("_test.cpp")] + [
        os.path.join(TOP, "retime", name) for name in ("event_times.cpp", "shift_rule.cpp")]
    subprocess.run(["g++", "-std=c++17", "-O3", "-DNDEBUG", "-I", TOP, "-o", program] + sources, check=True)
    return program


def run_case(program, folder, name, lines, reference):
    base = os.path.join(folder, name)
    write_events(base + ".input", [(s, e) for s, e, _ in lines])
    write_events(base + ".reference", reference)
    with open(base + ".truth", "w") as f:
        f.write("".join("%d\n" % t for _, _, t in lines))
    result = subprocess.run([program, base + ".input", base + ".reference", base + ".truth"],
                            check=True, capture_output=True, text=True).stdout.strip()
    print("%-24s %s" % (name, result))
    return result


def fit_of(program, folder, input_events, reference):
    """(share of lines close, that share less chance's, status) of one pair."""
    write_events(os.path.join(folder, "a"), input_events)
    write_events(os.path.join(folder, "b"), reference)
    out = subprocess.run([program, os.path.join(folder, "a"), os.path.join(folder, "b"), "-", "1"], check=True,
                         capture_output=True, text=True).stdout
    value = lambda key: float(re.search(r" %s ([0-9.]+)" % key, out).group(1))
    return value("close"), value("close") - value("chance"), re.search(r"status (\S+)", out).group(1)


def summary(label, pairs):
    fits = [p[0] for p in pairs]
    excess = [p[1] for p in pairs]
    aligned = sum(1 for p in pairs if p[2] == "aligned")
    print("%s: %d pairs, %d aligned; close min %.3f median %.3f max %.3f; close over chance min %.3f median %.3f max %.3f"
          % (label, len(pairs), aligned, min(fits), statistics.median(fits), max(fits), min(excess),
             statistics.median(excess), max(excess)))


def measure_fits(program, folder, corpus):
    """Unrelated pairs of real dialogue scripts, and each script against itself moved and reworked.

    Karaoke and sign tracks (stacked lines that fit anything) are left out."""
    scripts = {}
    for name in sorted(os.listdir(corpus)):
        if name.endswith((".ass", ".ssa")) and not any(k in name for k in ("semicolon-dialogue", "extra-field", "-ts-")):
            events = read_script_events(os.path.join(corpus, name))
            if len(events) >= 100:
                scripts[name] = events
    unrelated = [fit_of(program, folder, scripts[a], scripts[b]) for a in scripts for b in scripts if a != b]
    summary("unrelated pairs of %d real scripts" % len(scripts), unrelated)
    for jitter in (200, 400):
        related = []
        for events in scripts.values():
            truth = sorted(events)
            for trial in range(3):
                r = random.Random(trial)
                lines = make_input(truth, (1, 1), -5000 - trial * 997, [(len(truth) // 2, "ad", 61000)], r)
                related.append(fit_of(program, folder, [(s, e) for s, e, _ in lines], make_reference(truth, jitter, r)))
        summary("related pairs, jitter %d ms" % jitter, related)


def main():
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "..", "shared", "corpus")
    film = read_script_events(os.path.join(corpus, FILM))
    rng = random.Random(7151)
    with tempfile.TemporaryDirectory() as folder:
        program = build(folder)
        truth = two_hour_truth(film, rng)
        third = len(truth) // 3
        lines = make_input(truth, (3125, 2997), -12340, [(third, "ad", 93520), (2 * third, "cut", 40)], rng)
        run_case(program, folder, "2 h, exact", lines, make_reference(truth, 0, rng))
        run_case(program, folder, "2 h, jittered", lines, make_reference(truth, 200, rng))
        truth = ten_hour_truth(film, rng)
        step = len(truth) // 9
        breaks = [(k * step, "ad" if k % 2 else "cut", rng.randint(60000, 180000) if k % 2 else rng.randint(30, 60))
                  for k in range(1, 9)]
        lines = make_input(truth, (1000, 999), -7770, breaks, rng)
        run_case(program, folder, "10 h, exact", lines, make_reference(truth, 0, rng))
        run_case(program, folder, "10 h, jittered", lines, make_reference(truth, 200, rng))
        measure_fits(program, folder, corpus)
        # How the cost grows: four times the lines should cost about four times the time.
        times = {}
        for count in (15000, 60000):
            truth = long_truth(film, count, rng)
            step = len(truth) // 5
            breaks = [(k * step, "ad" if k % 2 else "cut", rng.randint(20000, 90000) if k % 2 else 40)
                      for k in range(1, 5)]
            lines = make_input(truth, (1, 1), 3200, breaks, rng)
            result = run_case(program, folder, "%d lines, jittered" % count, lines, make_reference(truth, 200, rng))
            times[count] = float(re.search(r"time ([0-9.]+) s", result).group(1))
        print("60,000 lines take %.1f times as long as 15,000" % (times[60000] / times[15000]))


if __name__ == "__main__":
    main()
