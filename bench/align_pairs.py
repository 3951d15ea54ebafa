#!/usr/bin/env python3
"""How far `vaxlim -a` can be trusted on real subtitle pairs.

Usage: python3 bench/align_pairs.py [--vaxlim PATH] [--pairs FOLDER] [--jobs N] [--quick]
                                    [--failures N] [--keep DIR] [--pictures]

PATH defaults to build/vaxlim and FOLDER to ../shared/align-pairs, both beside the checkout; the
script says so and stops (exit 0) when the folder is absent. It makes every case with a fixed seed
in a temporary folder, runs the program on them in parallel and prints one line per figure with its
target, then a breakdown by distortion and by pair. --failures N lists the worst N runs of each
category with a command line that reproduces each; their files are written again into --keep DIR
(default: a new folder under the system's temporary folder), which is left in place. --pictures
makes each SubRip reference a film's PGS track first, to show that picture subtitles give the same
figures as the text they were made from.

Four categories:
- same video: the S pairs (two tracks timed to one video), each file against the other. The input
  or the reference is distorted by an offset, a frame-rate ratio, breaks put in, or a mix, so the
  right place of every input cue is known exactly.
- other release: the R pairs of one language; lines of the same text give the truth, run by run.
- unrelated: files of different films (and, reported apart, the dialogue scripts of ../shared/corpus).
- invariance: one input moved by constants must give the same output to the millisecond.
"""
import argparse
import bisect
import concurrent.futures
import difflib
import functools
import hashlib
import math
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)
SEED = 20240611

OFFSETS = (-20000, -7300, -1200, 400, 3300, 11300, 20000)
RATIOS = ((1000, 999), (999, 1000), (3125, 2997), (2997, 3125), (25, 24), (24, 25),
          (1200, 1001), (1001, 1200), (1250, 1001), (1001, 1250))
INVARIANCE_SHIFTS = (0, 11300, -7300, 180000)
RELEASE_DISTORTIONS = ((None, 0), (None, 11300), (None, -11300), ((25, 24), 0), ((1001, 1000), 3300))

CLOSE_MS = 200          # a same-video cue is in place within this
SAME_SHARE = 0.95       # ... and a run is good when this share of its cues is
FAR_MS = 5000           # other release: a cue this far from its text's offset is misplaced
MATCH_MS = 500          # other release: within this of the counterpart's start is in place
RUN_MS = 500            # text matches whose offsets stay this close make one run
MIN_RUN = 3             # shorter runs of text matches are taken for chance and left out
BIG_INPUT = 300         # an unrelated input this long must never be accepted
TIMEOUT_S = 120

# Corpus files that are not a film's or an episode's dialogue: typesetting, karaoke, effects and
# renderer test scripts.
NOT_DIALOGUE = ("-ts-", "karaoke", "kara-", "extra-field", "semicolon-dialogue", "long-lines", "libass-")
MIN_CORPUS_CUES = 60

TIMING = re.compile(r"^\s*(-?)(\d+):(\d{1,2}):(\d{1,2})[,.](\d+)\s*-->\s*(-?)(\d+):(\d{1,2}):(\d{1,2})[,.](\d+)(.*)$")


# ---------------------------------------------------------------------------------------------
# SubRip reading and writing

def fraction_ms(digits):
    # The digits after the separator are a decimal fraction of the second: ",5" is 500 ms.
    return int((digits + "00")[:3])


def clock_ms(sign, h, m, s, frac):
    value = ((int(h) * 60 + int(m)) * 60 + int(s)) * 1000 + fraction_ms(frac)
    return -value if sign else value


def decode(data):
    if data[:2] in (b"\xff\xfe", b"\xfe\xff"):
        return data.decode("utf-16")
    try:
        return data.decode("utf-8-sig")
    except UnicodeDecodeError:
        return data.decode("cp1252", "replace")


def parse_srt(text):
    """Cues as (start, end, rest of the timing line, text lines), in file order."""
    lines = re.split(r"\r\n|\r|\n", text)
    cues = []
    current = None
    for i, line in enumerate(lines):
        m = TIMING.match(line)
        if m:
            g = m.groups()
            current = (clock_ms(*g[0:5]), clock_ms(*g[5:10]), g[10], [])
            cues.append(current)
        elif current is not None:
            next_is_timing = i + 1 < len(lines) and TIMING.match(lines[i + 1])
            if not line.strip() or (line.strip().isdigit() and next_is_timing):
                current = None
            else:
                current[3].append(line)
    return cues


_parsed = {}


def read_cues(path):
    if path not in _parsed:
        with open(path, "rb") as f:
            _parsed[path] = parse_srt(decode(f.read()))
    return _parsed[path]


def clock(ms):
    sign = "-" if ms < 0 else ""
    ms = abs(ms)
    return "%s%02d:%02d:%02d,%03d" % (sign, ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def short_clock(ms):
    return "%d:%02d:%02d.%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def write_srt(path, cues):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for n, (start, end, rest, text) in enumerate(cues, 1):
            f.write("%d\n%s --> %s%s\n%s\n\n" % (n, clock(start), clock(end), rest, "\n".join(text)))


@functools.lru_cache(maxsize=None)
def count_events(path):
    """Cues of any of the three formats, for the size of an unrelated input."""
    with open(path, "rb") as f:
        text = decode(f.read())
    lines = re.split(r"\r\n|\r|\n", text)
    dialogue = sum(1 for line in lines if line.lstrip().lower().startswith("dialogue:"))
    timed = sum(1 for line in lines if re.match(r"\s*-?[\d:]+[,.]?\d*\s*-+\s*>", line))
    return max(dialogue, timed)


# ---------------------------------------------------------------------------------------------
# Distortions. A recipe is a plain dict so that a case can be written again for --failures:
#   {"src": path, "ratio": (num, den) or None, "offset": ms, "breaks": [(point, length)], "min_start": ms}
# A cue's breaks are decided by its start, so that its length only follows the ratio.

def recipe(src, ratio=None, offset=0, breaks=(), min_start=0):
    return {"src": src, "ratio": ratio, "offset": offset, "breaks": list(breaks), "min_start": min_start}


def is_identity(s):
    return not s["ratio"] and not s["offset"] and not s["breaks"] and not s["min_start"]


def scaled(t, ratio):
    if not ratio:
        return t
    # Rounded half up in exact arithmetic, so that an added whole offset moves every time alike.
    return math.floor(Fraction(t * ratio[0], ratio[1]) + Fraction(1, 2))


def break_shift(t, breaks):
    return sum(length for point, length in breaks if t >= point)


def distorted(s):
    """(index in the source, new cue) for each cue kept."""
    out = []
    for i, (start, end, rest, text) in enumerate(read_cues(s["src"])):
        b = break_shift(start, s["breaks"])
        new_start = scaled(start + b, s["ratio"]) + s["offset"]
        new_end = scaled(end + b, s["ratio"]) + s["offset"]
        if new_start >= s["min_start"]:
            out.append((i, (new_start, new_end, rest, text)))
    return out


def describe(s):
    parts = []
    if s["ratio"]:
        parts.append("ratio %d/%d" % tuple(s["ratio"]))
    if s["offset"]:
        parts.append("%+.2f s" % (s["offset"] / 1000))
    for point, length in s["breaks"]:
        parts.append("break at %s +%.2f s" % (short_clock(point), length / 1000))
    return ", ".join(parts) or "as is"


def gaps(cues):
    """Stretches (from, to) where no cue of the list is shown; from == to where one cue ends
    as the next begins."""
    out = []
    shown_until = None
    for start, end, _, _ in sorted(cues, key=lambda c: c[0]):
        if shown_until is not None and start >= shown_until:
            out.append((shown_until, start))
        shown_until = end if shown_until is None else max(shown_until, end)
    return out


def intersect(a, b):
    """The stretches inside both sorted lists of stretches (a touch counts: a cue may begin the
    moment the one before it ends)."""
    out = []
    i = j = 0
    while i < len(a) and j < len(b):
        lo, hi = max(a[i][0], b[j][0]), min(a[i][1], b[j][1])
        if hi >= lo:
            out.append((lo, hi))
        if a[i][1] < b[j][1]:
            i += 1
        else:
            j += 1
    return out


def pick_points(rng, gap_lists, cues, count):
    """`count` break points in the film's middle, each between two cues of every list given (or of
    the first list alone when they share no gap there), a sixth of the film apart."""
    first, last = cues[0][0], max(c[1] for c in cues)
    lo, hi = first + (last - first) * 0.2, first + (last - first) * 0.8
    shared = gap_lists[0]
    for other in gap_lists[1:]:
        shared = intersect(shared, other)
    for candidates in (shared, gap_lists[0]):
        candidates = [(a + b) // 2 for a, b in candidates if lo <= (a + b) / 2 <= hi]
        if len(candidates) < count:
            continue
        for _ in range(200):
            points = sorted(rng.sample(candidates, count))
            if all(q - p >= (last - first) / 6 for p, q in zip(points, points[1:])):
                return points
    raise SystemExit("align_pairs: no room for %d breaks between %s and %s"
                     % (count, short_clock(int(lo)), short_clock(int(hi))))


def break_length(rng):
    return rng.randrange(2000, 6001) * 10


# ---------------------------------------------------------------------------------------------
# Cases. Each is a dict: category, pair, direction, kind, input recipe, reference recipe, and what
# the category's figures need.

def same_video_cases(name, a, b, quick):
    cases = []
    for direction, inp, ref in (("a>b", a, b), ("b>a", b, a)):
        rng = random.Random("%d:%s:%s" % (SEED, name, direction))
        in_cues, ref_cues = read_cues(inp), read_cues(ref)
        in_gaps, ref_gaps = gaps(in_cues), gaps(ref_cues)

        def add(kind, in_recipe, ref_breaks=()):
            ref_recipe = recipe(ref, breaks=ref_breaks)
            cases.append({"cat": "same", "pair": name, "dir": direction, "kind": kind,
                          "input": in_recipe, "ref": ref_recipe})

        def input_breaks(n):
            return [(p, break_length(rng)) for p in pick_points(rng, [in_gaps, ref_gaps], in_cues, n)]

        def reference_breaks(n):
            return [(p, break_length(rng)) for p in pick_points(rng, [ref_gaps, in_gaps], in_cues, n)]

        offsets = (-20000, 3300) if quick else OFFSETS
        for offset in offsets:
            add("offset", recipe(inp, offset=offset))
        ratios = RATIOS[4:5] + RATIOS[9:10] if quick else RATIOS
        for ratio in ratios:
            if not quick:
                add("ratio", recipe(inp, ratio=ratio))
            add("ratio + offset", recipe(inp, ratio=ratio, offset=rng.randrange(-300, 301) * 10))
        rounds = 1 if quick else 5
        for _ in range(rounds):
            add("1 break in input", recipe(inp, breaks=input_breaks(1)))
            add("2 breaks in input", recipe(inp, breaks=input_breaks(2)))
            add("1 break in reference", recipe(inp), reference_breaks(1))
            add("2 breaks in reference", recipe(inp), reference_breaks(2))
        for k in range(2 if quick else 10):
            ratio, offset = rng.choice(RATIOS), rng.randrange(-2000, 2001) * 10
            if k % 2 == 0:
                add("mix, break in input", recipe(inp, ratio=ratio, offset=offset, breaks=input_breaks(1)))
            else:
                add("mix, break in reference", recipe(inp, ratio=ratio, offset=offset), reference_breaks(1))
    return cases


def release_cases(name, a, b, quick):
    cases = []
    for direction, inp, ref in (("a>b", a, b), ("b>a", b, a)):
        for ratio, offset in (RELEASE_DISTORTIONS[:2] if quick else RELEASE_DISTORTIONS):
            cases.append({"cat": "release", "pair": name, "dir": direction, "kind": "release",
                          "input": recipe(inp, ratio=ratio, offset=offset), "ref": recipe(ref)})
    return cases


def invariance_cases(name, a, b, quick):
    cases = []
    lowest = min(INVARIANCE_SHIFTS)
    for direction, inp, ref in (("a>b", a, b), ("b>a", b, a)):
        rng = random.Random("%d:%s:%s:invariance" % (SEED, name, direction))
        in_cues = read_cues(inp)
        point = pick_points(rng, [gaps(in_cues)], in_cues, 1)[0]
        bases = [("as is", None, [])]
        if not quick:
            bases += [("ratio 25/24", (25, 24), []), ("a break", None, [(point, break_length(rng))])]
        for base, ratio, breaks in bases:
            for shift in INVARIANCE_SHIFTS:
                # The same cues in every variant: those that stay at or after 0 when moved the most.
                in_recipe = recipe(inp, ratio=ratio, offset=shift, breaks=breaks, min_start=shift - lowest)
                cases.append({"cat": "invariance", "pair": name, "dir": direction, "kind": base,
                              "group": (name, direction, base), "shift": shift,
                              "input": in_recipe, "ref": recipe(ref)})
    return cases


def unrelated_cases(files, corpus, quick):
    """files: (label, film, path) of the pairs' distinct files; corpus: (label, path)."""
    cases = []
    moves = ((None, 0),) if quick else ((None, 0), (None, 11300), ((25, 24), -7300))
    for label, film, path in files:
        for label2, film2, path2 in files:
            if film == film2:
                continue
            for ratio, offset in moves:
                cases.append({"cat": "unrelated", "pair": label, "dir": "against " + label2, "kind": "",
                              "input": recipe(path, ratio=ratio, offset=offset), "ref": recipe(path2)})
    if quick:
        return cases
    everyone = [(label, path) for label, _, path in files] + corpus
    corpus_paths = {path for _, path in corpus}
    for label, path in everyone:
        for label2, path2 in everyone:
            if path != path2 and (path in corpus_paths or path2 in corpus_paths):
                cases.append({"cat": "corpus", "pair": label, "dir": "against " + label2, "kind": "",
                              "input": recipe(path), "ref": recipe(path2)})
    return cases


# ---------------------------------------------------------------------------------------------
# Truth from text, for two releases of one film in one language.

def normalised(text_lines):
    text = " ".join(text_lines)
    text = re.sub(r"<[^>]*>|\{[^}]*\}", " ", text).lower()
    return re.sub(r"[\W_]+", " ", text).strip()


_text_truth = {}


def text_truth(inp, ref):
    """Matched lines (input index, reference start, run offset) in input order; a sorted list of
    (input start, offset) of each, for the nearest-line lookup; the number of runs."""
    key = (inp, ref)
    if key in _text_truth:
        return _text_truth[key]
    a, b = read_cues(inp), read_cues(ref)
    ta, tb = [normalised(c[3]) for c in a], [normalised(c[3]) for c in b]
    matcher = difflib.SequenceMatcher(None, ta, tb, autojunk=False)
    matches = [(i + k, j + k) for i, j, n in matcher.get_matching_blocks() for k in range(n) if ta[i + k]]
    runs = []
    for i, j in matches:
        offset = b[j][0] - a[i][0]
        if runs and abs(offset - statistics.median(m[2] for m in runs[-1])) <= RUN_MS:
            runs[-1].append((i, j, offset))
        else:
            runs.append([(i, j, offset)])
    runs = [r for r in runs if len(r) >= MIN_RUN]
    matched = []
    for r in runs:
        run_offset = statistics.median(m[2] for m in r)
        matched += [(i, b[j][0], run_offset) for i, j, _ in r]
    nearest = sorted((a[i][0], b[j][0] - a[i][0]) for r in runs for i, j, _ in r)
    _text_truth[key] = (matched, nearest, len(runs))
    return _text_truth[key]


def nearest_offset(nearest, t):
    k = bisect.bisect_left(nearest, (t, -math.inf))
    options = [nearest[x] for x in (k - 1, k) if 0 <= x < len(nearest)]
    return min(options, key=lambda o: abs(o[0] - t))[1]


def oracle_share(inp, ref):
    matched, _, _ = text_truth(inp, ref)
    a = read_cues(inp)
    good = sum(1 for i, ref_start, run_offset in matched if abs(a[i][0] + run_offset - ref_start) <= MATCH_MS)
    return good / len(matched) if matched else float("nan")


# ---------------------------------------------------------------------------------------------
# One run

def case_files(case, folder):
    """Writes the case's input and reference into folder; returns their paths and the input's
    kept cues (source index, written cue), or None where the file is used as it is."""
    kept = None
    if case["cat"] in ("unrelated", "corpus") and is_identity(case["input"]):
        inp = case["input"]["src"]
    else:
        kept = distorted(case["input"])
        inp = os.path.join(folder, "input.srt")
        write_srt(inp, [cue for _, cue in kept])
    if case["ref"]["breaks"]:
        ref = os.path.join(folder, "reference.srt")
        write_srt(ref, [cue for _, cue in distorted(case["ref"])])
    else:
        ref = case["ref"]["src"]
    return inp, ref, kept


def picture_film(ref, folder, picture):
    """The reference as a film's PGS track at its cues' times (the film a second of picture, so
    that its 0 is the picture's), or the file itself when it holds no SubRip cues."""
    cues = read_cues(ref)
    if not cues:
        return ref
    writer = os.path.join(TOP, "tests", "fixtures", "tracks")
    if writer not in sys.path:
        sys.path.insert(0, writer)
    sys.dont_write_bytecode = True  # nothing written into the checkout
    import write_pictures
    sup = os.path.join(folder, "reference.sup")
    film = os.path.join(folder, "reference.mkv")
    write_pictures.write_pgs([(start, end) for start, end, _, _ in cues], sup)
    subprocess.run(["mkvmerge", "-q", "-o", film, picture, sup], check=True, stdin=subprocess.DEVNULL,
                   capture_output=True)
    return film


def command(vaxlim, inp, out, ref):
    return [vaxlim, inp, out, "-a" + ref]


def run_case(job):
    number, case, vaxlim, work, picture = job
    folder = os.path.join(work, "%05d" % number)
    os.makedirs(folder)
    inp, ref, kept = case_files(case, folder)
    if picture:
        ref = picture_film(ref, folder, picture)
    out = os.path.join(folder, "output" + os.path.splitext(inp)[1])
    env = dict(os.environ, LC_ALL="en_US.UTF-8", LANGUAGE="en")
    began = time.perf_counter()
    try:
        done = subprocess.run(command(vaxlim, inp, out, ref), env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=TIMEOUT_S)
        rc = done.returncode
        stdout, stderr = done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        rc, stdout, stderr = "timeout", "", ""
    result = {"number": number, "rc": rc, "wall": time.perf_counter() - began,
              "written": os.path.exists(out), "fit": "", "note": ""}
    fit = re.search(r"Fit: .*", stdout)
    result["fit"] = fit.group(0) if fit else ""
    reason = re.search(r"Reason: (.*)", stderr)
    result["note"] = reason.group(1).strip() if reason else stderr.strip().splitlines()[-1] if stderr.strip() else ""
    result["accepted"] = rc in (0, 3) and result["written"]
    if result["accepted"] and kept is not None:
        with open(out, "rb") as f:
            got = parse_srt(decode(f.read()))
        if len(got) != len(kept):
            result["accepted"] = False
            result["rc"] = "cues %d -> %d" % (len(kept), len(got))
        else:
            measure(case, kept, got, result)
    shutil.rmtree(folder)
    return result


def measure(case, kept, got, result):
    source = read_cues(case["input"]["src"])
    if case["cat"] == "same":
        ref_breaks = case["ref"]["breaks"]
        errors = [abs(out[0] - (source[i][0] + break_shift(source[i][0], ref_breaks)))
                  for (i, _), out in zip(kept, got)]
        result["share"] = sum(1 for e in errors if e <= CLOSE_MS) / len(errors)
        result["cues"] = len(errors)
    elif case["cat"] == "release":
        matched, nearest, _ = text_truth(case["input"]["src"], case["ref"]["src"])
        output_start = {i: out[0] for (i, _), out in zip(kept, got)}
        far = sum(1 for i, start in output_start.items()
                  if abs(start - source[i][0] - nearest_offset(nearest, source[i][0])) > FAR_MS)
        close = [abs(output_start[i] - ref_start) <= MATCH_MS for i, ref_start, _ in matched if i in output_start]
        result["far"] = far / len(output_start)
        result["close"] = sum(close) / len(close) if close else float("nan")
        result["cues"] = len(output_start)
    elif case["cat"] == "invariance":
        result["times"] = [(out[0], out[1]) for out in got]


def init_worker():
    # A Ctrl-C is the parent's to handle; workers that die of it only print tracebacks.
    signal.signal(signal.SIGINT, signal.SIG_IGN)


def run_all(cases, vaxlim, jobs, work, pictures=False):
    picture = None
    if pictures:
        picture = os.path.join(work, "picture.mkv")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=blue:s=16x16:r=25", "-t", "1",
                        "-c:v", "mpeg4", "-q:v", "31", picture], check=True, stdin=subprocess.DEVNULL)
    jobs_list = [(n, case, vaxlim, work, picture) for n, case in enumerate(cases)]
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs, initializer=init_worker) as pool:
        return list(pool.map(run_case, jobs_list, chunksize=4))


# ---------------------------------------------------------------------------------------------
# Figures

def pct(x):
    return "—" if x is None or x != x else "%.1f %%" % (100 * x)


def verdict(ok):
    return "ok" if ok else "MISSED"


def share_of(count, total):
    return count / total if total else float("nan")


def odd_exits(results):
    return [r for r in results if r["rc"] not in (0, 1) or (r["rc"] == 1 and r["written"])]


def same_figures(runs):
    accepted = [r for r in runs if r["accepted"]]
    shares = [r["share"] for r in accepted]
    return {"runs": len(runs), "refused": share_of(len(runs) - len(accepted), len(runs)),
            "bad": sum(1 for s in shares if s < SAME_SHARE),
            "worst": min(shares) if shares else float("nan"),
            "median": statistics.median(shares) if shares else float("nan")}


def release_figures(runs, cases):
    accepted = [r for r in runs if r["accepted"]]
    far = sum(r["far"] * r["cues"] for r in accepted)
    cues = sum(r["cues"] for r in accepted)
    closes = [r["close"] for r in accepted]
    oracles = [oracle_share(cases[r["number"]]["input"]["src"], cases[r["number"]]["ref"]["src"]) for r in accepted]
    return {"runs": len(runs), "refused": share_of(len(runs) - len(accepted), len(runs)),
            "far": share_of(far, cues), "close": statistics.mean(closes) if closes else float("nan"),
            "oracle": statistics.mean(oracles) if oracles else float("nan")}


def invariance_groups(runs, cases):
    """Per group: (runs, cues compared, cues differing, acceptance differs, largest difference in
    ms); each run gets the count of its cues that differ from the unmoved run's."""
    groups = {}
    for r in runs:
        groups.setdefault(cases[r["number"]]["group"], []).append(r)
    out = {}
    for key, members in groups.items():
        members.sort(key=lambda r: INVARIANCE_SHIFTS.index(cases[r["number"]]["shift"]))
        base = members[0]
        compared = differing = 0
        largest = 0
        mixed = any(m["accepted"] != base["accepted"] for m in members)
        for m in members[1:]:
            m["differing"] = 0
            if m["accepted"] and base["accepted"]:
                for (s, e), (s0, e0) in zip(m["times"], base["times"]):
                    compared += 1
                    m["differing"] += abs(s - s0) > 1 or abs(e - e0) > 1
                    largest = max(largest, abs(s - s0), abs(e - e0))
            differing += m["differing"]
        out[key] = (members, compared, differing, mixed, largest)
    return out


def print_table(rows):
    widths = [max(len(str(row[k])) for row in rows) for k in range(len(rows[0]))]
    for row in rows:
        print("  " + "  ".join(str(cell).ljust(w) if k == 0 else str(cell).rjust(w)
                               for k, (cell, w) in enumerate(zip(row, widths))).rstrip())


def all_cases(pairs, corpus_folder, quick):
    with open(os.path.join(pairs, "SOURCES.tsv"), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    table = [dict(zip(rows[0], row)) for row in rows[1:]]
    cases = []
    distinct = {}          # content digest -> [labels, film, path]
    for row in table:
        name = row["pair"]
        if not os.path.isdir(os.path.join(pairs, name)):
            continue
        a, b = (os.path.join(pairs, name, x + ".srt") for x in "ab")
        tokens = name.split("-")
        # The middle token names the film; the sy-tools talks are told apart by the next one.
        film = "-".join(tokens[1:3]) if tokens[1] == "sy" else tokens[1]
        if row["kind"] == "S":
            cases += same_video_cases(name, a, b, quick)
        elif row["truth"] == "text":
            cases += release_cases(name, a, b, quick)
        cases += invariance_cases(name, a, b, quick)
        for x, path in (("a", a), ("b", b)):
            with open(path, "rb") as f:
                digest = hashlib.sha1(f.read()).hexdigest()
            entry = distinct.setdefault(digest, [[], film, path])
            entry[0].append("%s.%s" % (tokens[0], x))
    files = [("=".join(labels), film, path) for labels, film, path in distinct.values()]
    corpus = []
    if os.path.isdir(corpus_folder):
        for n in sorted(os.listdir(corpus_folder)):
            path = os.path.join(corpus_folder, n)
            if (n.endswith((".ass", ".ssa", ".srt")) and not any(k in n for k in NOT_DIALOGUE)
                    and count_events(path) >= MIN_CORPUS_CUES):
                corpus.append((n, path))
    return cases + unrelated_cases(files, corpus, quick)


def print_summary(cases, results, by_cat, groups):
    rows = [("figure", "value", "target", "")]
    same = same_figures(by_cat.get("same", []))
    rows += [("same video: runs", same["runs"], "", ""),
             ("same video: refused", pct(same["refused"]), "<= 5 %", verdict(same["refused"] <= 0.05)),
             ("same video: accepted runs with < 95 % of cues within 0.2 s", same["bad"], "none",
              verdict(same["bad"] == 0)),
             ("same video: worst share of cues within 0.2 s", pct(same["worst"]), "", ""),
             ("same video: median share of cues within 0.2 s", pct(same["median"]), "", "")]
    release = release_figures(by_cat.get("release", []), cases)
    rows += [("other release: runs", release["runs"], "", ""),
             ("other release: refused", pct(release["refused"]), "", ""),
             ("other release: cues more than 5 s from their text's offset", pct(release["far"]), "<= 1 %",
              verdict(release["far"] <= 0.01)),
             ("other release: matched cues within 0.5 s (oracle %s)" % pct(release["oracle"]),
              pct(release["close"]), ">= oracle - 3 points", verdict(release["close"] >= release["oracle"] - 0.03))]
    for cat, title in (("unrelated", "unrelated"), ("corpus", "unrelated, corpus")):
        runs = by_cat.get(cat, [])
        if not runs:
            continue
        accepted = [r for r in runs if r["accepted"]]
        big = [r for r in accepted if r["size"] >= BIG_INPUT]
        rows += [("%s: accepted (%d of %d)" % (title, len(accepted), len(runs)),
                  pct(share_of(len(accepted), len(runs))), "<= 0.5 %", verdict(len(accepted) <= 0.005 * len(runs))),
                 ("%s: accepted with an input of >= 300 cues" % title, len(big), "none", verdict(not big))]
    compared = sum(g[1] for g in groups.values())
    differing = sum(g[2] for g in groups.values())
    split = [g for g in groups.values() if g[2] or g[3]]
    mixed = [g for g in groups.values() if g[3]]
    rows += [("invariance: groups (0, +11.3 s, -7.3 s, +3 min) that disagree", "%d of %d" % (len(split), len(groups)),
              "none", verdict(not split)),
             ("invariance: cues that differ by > 1 ms (of %d)" % compared, differing, "none", verdict(differing == 0)),
             ("invariance: largest difference", "%d ms" % max([g[4] for g in groups.values()] or [0]), "", ""),
             ("invariance: groups accepted at one shift, refused at another", len(mixed), "none", verdict(not mixed))]
    walls = sorted(r["wall"] for r in results)
    odd = odd_exits(results)
    rows += [("wall time per run: median / max",
              "%.0f / %.0f ms" % (1000 * statistics.median(walls), 1000 * walls[-1]), "", ""),
             ("odd exits (not 0 or 1, or output left after a refusal)", len(odd), "none", verdict(not odd))]
    print()
    print_table(rows)


def print_by_distortion(cases, by_cat):
    print("\nsame video, by distortion:")
    kinds = {}
    for r in by_cat.get("same", []):
        kinds.setdefault(cases[r["number"]]["kind"], []).append(r)
    rows = [("distortion", "runs", "refused", "< 95 %", "worst", "median")]
    for kind, runs in kinds.items():
        f = same_figures(runs)
        rows.append((kind, f["runs"], pct(f["refused"]), f["bad"], pct(f["worst"]), pct(f["median"])))
    print_table(rows)


def print_by_pair(cases, results, groups):
    print("\nby pair and direction (same video: share of cues within 0.2 s; other release: cues more than 5 s off,"
          "\nmatched cues within 0.5 s and the oracle's; invariance: groups that disagree, runs accepted):")
    rows = [("pair", "dir", "runs", "refused", "< 95 %", "worst", "median", "> 5 s", "within 0.5 s",
             "oracle", "inv. bad", "inv. accepted", "median ms")]
    mine = {}
    for r in results:
        c = cases[r["number"]]
        if c["cat"] in ("same", "release", "invariance"):
            mine.setdefault((c["pair"], c["dir"]), []).append(r)
    for (pair, direction), runs in mine.items():
        sv = [r for r in runs if cases[r["number"]]["cat"] == "same"]
        rl = [r for r in runs if cases[r["number"]]["cat"] == "release"]
        inv = [g for key, g in groups.items() if key[:2] == (pair, direction)]
        main_runs = sv or rl
        refused = share_of(sum(1 for r in main_runs if not r["accepted"]), len(main_runs))
        row = [pair, direction, len(main_runs), pct(refused)]
        f = same_figures(sv) if sv else None
        row += [f["bad"], pct(f["worst"]), pct(f["median"])] if f else ["", "", ""]
        f = release_figures(rl, cases) if rl else None
        row += [pct(f["far"]), pct(f["close"]), pct(f["oracle"])] if f else ["", "", ""]
        row.append("%d/%d" % (sum(1 for g in inv if g[2] or g[3]), len(inv)))
        row.append("%d/%d" % (sum(1 for g in inv for r in g[0] if r["accepted"]), sum(len(g[0]) for g in inv)))
        row.append("%.0f" % (1000 * statistics.median(r["wall"] for r in runs)))
        rows.append(tuple(row))
    print_table(rows)


def print_unrelated(cases, by_cat):
    for cat, title in (("unrelated", "unrelated pairs"), ("corpus", "unrelated, with the corpus")):
        runs = by_cat.get(cat, [])
        if not runs:
            continue
        print("\n%s, accepted per file (as input / as reference):" % title)
        rows = [("file", "cues", "as input", "as reference")]
        for label in sorted({cases[r["number"]]["pair"] for r in runs}):
            as_input = [r for r in runs if cases[r["number"]]["pair"] == label]
            as_ref = [r for r in runs if cases[r["number"]]["dir"] == "against " + label]
            rows.append((label, as_input[0]["size"], "%d/%d" % (sum(r["accepted"] for r in as_input), len(as_input)),
                         "%d/%d" % (sum(r["accepted"] for r in as_ref), len(as_ref))))
        print_table(rows)
        accepted = [r for r in runs if r["accepted"]]
        if accepted:
            print("  accepted:")
            for r in accepted:
                c = cases[r["number"]]
                print("    %s (%d cues, %s) %s  %s" % (c["pair"], r["size"], describe(c["input"]), c["dir"], r["fit"]))


def print_odd_exits(cases, results):
    odd = odd_exits(results)
    if odd:
        print("\nodd exits:")
        for r in odd[:20]:
            c = cases[r["number"]]
            print("  %s %s %s (%s): exit %s, output %s; %s" % (c["cat"], c["pair"], c["dir"], describe(c["input"]),
                                                                r["rc"], "left" if r["written"] else "none", r["note"]))


def main():
    parser = argparse.ArgumentParser(description="How far `vaxlim -a` can be trusted on real subtitle pairs.")
    parser.add_argument("--vaxlim", default=os.path.join(TOP, "build", "vaxlim"))
    parser.add_argument("--pairs", default=os.path.join(TOP, "..", "shared", "align-pairs"))
    parser.add_argument("--corpus", default=None, help="default: corpus beside the pairs folder")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--quick", action="store_true", help="a subset, in well under a minute")
    parser.add_argument("--failures", type=int, default=0, metavar="N", help="list the worst N runs of each category")
    parser.add_argument("--keep", default=None, metavar="DIR", help="where the listed runs' files are written")
    parser.add_argument("--pictures", action="store_true",
                        help="each SubRip reference as a film's PGS track at its cues' times (ffmpeg, mkvmerge)")
    args = parser.parse_args()

    pairs = os.path.abspath(args.pairs)
    if not os.path.isfile(os.path.join(pairs, "SOURCES.tsv")):
        print("align_pairs: no pairs at %s, nothing measured" % pairs)
        return 0
    vaxlim = os.path.abspath(args.vaxlim)
    if not os.access(vaxlim, os.X_OK):
        print("align_pairs: no program at %s" % vaxlim, file=sys.stderr)
        return 2
    cases = all_cases(pairs, args.corpus or os.path.join(os.path.dirname(pairs), "corpus"), args.quick)

    print("align_pairs: %d runs of %s on %d jobs, pairs %s%s%s" % (
        len(cases), vaxlim, args.jobs, pairs, " (quick)" if args.quick else "",
        ", references as PGS tracks" if args.pictures else ""), flush=True)
    began = time.perf_counter()
    work = tempfile.mkdtemp(prefix="align_pairs_")
    try:
        results = run_all(cases, vaxlim, args.jobs, work, args.pictures)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    elapsed = time.perf_counter() - began

    by_cat = {}
    for r in results:
        c = cases[r["number"]]
        by_cat.setdefault(c["cat"], []).append(r)
        if c["cat"] in ("unrelated", "corpus"):
            r["size"] = count_events(c["input"]["src"])
    groups = invariance_groups(by_cat.get("invariance", []), cases)
    print_summary(cases, results, by_cat, groups)
    print_by_distortion(cases, by_cat)
    print_by_pair(cases, results, groups)
    print_unrelated(cases, by_cat)
    print_odd_exits(cases, results)
    if args.failures:
        list_failures(args, vaxlim, cases, by_cat, groups)
    print("\n%d runs in %.1f s on %d jobs" % (len(results), elapsed, args.jobs))
    return 0


def round_robin(runs, cases):
    """The runs reordered to take each pair and direction in turn, so that one pair's many
    failures do not hide the others'."""
    queues = {}
    for r in runs:
        queues.setdefault((cases[r["number"]]["pair"], cases[r["number"]]["dir"]), []).append(r)
    out = []
    while any(queues.values()):
        for q in queues.values():
            if q:
                out.append(q.pop(0))
    return out


def list_failures(args, vaxlim, cases, by_cat, groups):
    keep = args.keep or tempfile.mkdtemp(prefix="align_pairs_failures_")
    os.makedirs(keep, exist_ok=True)

    def show(r, figure):
        c = cases[r["number"]]
        folder = os.path.join(keep, "%s-%05d" % (c["cat"], r["number"]))
        os.makedirs(folder, exist_ok=True)
        inp, ref, _ = case_files(c, folder)
        out = os.path.join(folder, "output" + os.path.splitext(inp)[1])
        what = " ".join(x for x in (c["pair"], c["dir"], c["kind"]) if x)
        reference = "; reference: " + describe(c["ref"]) if c["ref"]["breaks"] else ""
        print("  %s: %s%s -- %s" % (what, describe(c["input"]), reference, figure))
        print("    LC_ALL=en_US.UTF-8 " + " ".join(command(vaxlim, inp, out, ref)))

    n = args.failures
    print("\nworst runs (their files in %s):" % keep)
    same = by_cat.get("same", [])
    print(" same video, refused (a pair at a time):")
    for r in round_robin([r for r in same if not r["accepted"]], cases)[:n]:
        show(r, "refused: " + r["note"])
    print(" same video, fewest cues within 0.2 s:")
    for r in sorted([r for r in same if r["accepted"]], key=lambda r: r["share"])[:n]:
        show(r, "%s within 0.2 s" % pct(r["share"]))
    release = by_cat.get("release", [])
    print(" other release, refused or most cues more than 5 s off:")
    for r in sorted(release, key=lambda r: (r["accepted"], -r.get("far", 0), r.get("close", 0)))[:n]:
        show(r, "%s more than 5 s off, %s within 0.5 s" % (pct(r.get("far")), pct(r.get("close")))
             if r["accepted"] else "refused: " + r["note"])
    for cat in ("unrelated", "corpus"):
        accepted = [r for r in by_cat.get(cat, []) if r["accepted"]]
        if accepted:
            print(" %s, accepted:" % cat)
            for r in sorted(accepted, key=lambda r: -r["size"])[:n]:
                show(r, "%d cues, %s" % (r["size"], r["fit"]))
    bad = sorted((g for g in groups.values() if g[2] or g[3]), key=lambda g: (-g[3], -g[2]))[:n]
    if bad:
        print(" invariance, groups that disagree (first the unmoved run):")
        for members, _, _, _, largest in bad:
            for r in members:
                show(r, ("accepted" if r["accepted"] else "refused") +
                     ("; %d of its cues differ (by up to %d ms in the group)" % (r["differing"], largest)
                      if r is not members[0] and r["accepted"] and members[0]["accepted"] else ""))


if __name__ == "__main__":
    sys.exit(main())
