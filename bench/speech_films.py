#!/usr/bin/env python3
"""Benchmark of the alignment to speech over many spoken films: voices, music and noise, lengths.

Usage: python3 bench/speech_films.py [--quick] [--cache FOLDER] [--jobs N] [--only NAME]... [path/to/vaxlim]
       (default: build/vaxlim; cache /tmp/vaxlim-speech-cache; jobs half of nproc)

Makes, with a fixed seed, spoken films the way bench/speech_case.py makes its one: the lines of a
real subtitle (tests/fixtures/align/film.srt and the SubRip files of ../shared/align-pairs: English,
Ukrainian, Chinese) said by espeak-ng, one line after another, in voices of several languages
(en, ru, uk, de, es, fr, cmn, yue, each with speaker variants) at 140 to 220 words a minute. Dense
films keep the subtitle's rhythm, pushing a line later only when the one before has not ended;
sparse ones stretch every pause and add long stretches without dialogue. Under the speech lies a
music bed (plucked chords, a square bass and a drum beat, all from sox) or pink, brown or white
noise, at 0, 5, 10 or 20 dB under the speech's RMS over its lines. Films last 5, 20 or 120 minutes,
muxed with a black 32x32 video into MKV (Opus) or, once, MP4 (AAC). Negative films, each 3 minutes:
the music bed alone, noise alone, silence.

Each film is made once into the cache folder, keyed by a hash of everything it is made from, and
reused. The true place of each line is where its speech starts (truth.srt beside the film).

The inputs: the true lines, each start and end jittered independently by up to 0.3 s, then moved
as a wrong subtitle would be: an offset (up to 20 s either way), an offset and an ad break of 20 to
60 s, a frame-rate ratio (25/23.976, 25/24, 1001/1000 and their inverses), a ratio and an offset.
A negative film gets two real subtitles' lines of its length. Each runs `vaxlim IN OUT -aFILM` once,
in turn; ffmpeg's extraction of the same sound to 16 kHz mono wav is timed three times per film.

Figures, each with its target: per accepted run, the share of lines whose output start lies within
0.2 s (>= 90 %) and 0.4 s (>= 97 %) of where the line is spoken, the largest move from it (<= 5 s),
whether order is kept (no output line starts before the one before it in the input's start order
by more than the two overlapped in the input); the share of runs refused per kind (speech films:
none; negative films: all); wall time against ffmpeg's extraction (no slower). Then a table per
film and the worst runs with the command that repeats each.
Needs python3, espeak-ng, sox and ffmpeg (libopus, libx264); /usr/bin/time for CPU time and memory.
"""
import argparse
import array
import collections
import concurrent.futures
import hashlib
import json
import math
import os
import random
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import speech_case  # noqa: E402  (the SubRip reader and writer, the timed run, the machine's line)

TOP = os.path.dirname(HERE)
FILM_SRT = speech_case.FILM
PAIRS = os.path.join(os.path.dirname(TOP), "shared", "align-pairs")
DEFAULT_CACHE = "/tmp/vaxlim-speech-cache"

# Raise when what a film is made of changes in a way its key does not see, so that caches are made again.
GENERATION = 1
SEED = 2600
RATE = speech_case.RATE
RAW = ["-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "1"]
SOX_ENV = speech_case.SOX_ENV
TAIL_MS = 3000
NEGATIVE_DB = -26.0   # RMS of a negative film's sound: as loud as the background of a speech film at about 3 dB
JITTER_MS = 300
ROUNDS_FFMPEG = 3

Film = collections.namedtuple("Film", "name kind source voices speeds minutes density bed snr audio from_min")


def speech(name, source, voices, speeds, minutes, density, bed, snr, audio="opus 16k", from_min=0):
    return Film(name, "speech", source, voices, speeds, minutes, density, bed, snr, audio, from_min)


def negative(name, bed, minutes=3):
    return Film(name, "negative", None, None, None, minutes, None, bed, None, "opus 16k", 0)


# Sources: "film.srt" is the fixture, anything else a file under the align-pairs folder.
SPEECH_FILMS = [
    speech("en-music10-120", "film.srt", ("en-us", "en-us+f2", "en-us+m3"), (160, 190), 120, "dense", "music", 10, "opus 12k"),
    speech("ru-pink5-120", "s13-sy-y10-en-uk/b.srt", ("ru", "ru+f2"), (140, 170), 120, "dense", "pink", 5, "opus 12k"),
    speech("engb-brown10-120-sparse", "r01-kob-web-bdocr-en/a.srt", ("en-gb", "en-gb+f4", "en-gb-scotland"), (190, 220),
           120, "sparse", "brown", 10, "opus 24k"),
    speech("de-music5-20", "r02-t-web-bdocr-en/a.srt", ("de", "de+f2"), (150, 180), 20, "dense", "music", 5, from_min=10),
    speech("es-white10-20-sparse", "film.srt", ("es", "es+m3"), (170, 200), 20, "sparse", "white", 10, from_min=40),
    speech("fr-music20-20", "s01-acopopb-en-zhHans/a.srt", ("fr-fr", "fr-fr+f3"), (190, 220), 20, "dense", "music", 20,
           "opus 48k", from_min=5),
    speech("uk-brown5-20-sparse", "s14-sy-y21-en-uk/b.srt", ("uk", "uk+m2"), (140, 160), 20, "sparse", "brown", 5),
    speech("cmn-pink10-20", "s01-acopopb-en-zhHans/b.srt", ("cmn", "cmn+f2"), (150, 180), 20, "dense", "pink", 10, from_min=30),
    speech("en-music0-20", "s15-sy-y49-en-uk/a.srt", ("en-us", "en-us+f4"), (160, 200), 20, "dense", "music", 0),
    speech("en-pink0-5", "film.srt", ("en-us", "en-us+f3"), (170, 190), 5, "dense", "pink", 0, from_min=20),
    speech("ru-music10-5", "s12-sy-y06-en-uk/b.srt", ("ru", "ru+m2"), (150, 180), 5, "dense", "music", 10, from_min=2),
    speech("de-white5-5-sparse", "r01-kob-web-bdocr-en/a.srt", ("de", "de+m3"), (180, 210), 5, "sparse", "white", 5,
           from_min=50),
    speech("es-brown20-5-mp4", "s02-acoptc-en-zhHant/a.srt", ("es-419", "es-419+f2"), (200, 220), 5, "dense", "brown", 20,
           "aac 96k", from_min=15),
    speech("fr-pink20-5-sparse", "r02-t-web-bdocr-en/a.srt", ("fr-fr", "fr-fr+m3"), (140, 170), 5, "sparse", "pink", 20,
           from_min=60),
    speech("yue-music5-5", "s03-kob-en-yueHant/b.srt", ("yue", "yue+f2"), (160, 190), 5, "dense", "music", 5, from_min=10),
    speech("engb-white0-5", "s04-mlamd-en-zhHans/a.srt", ("en-gb", "en-gb-x-rp+f2"), (170, 200), 5, "dense", "white", 0,
           from_min=25),
]
NEGATIVE_FILMS = [negative("music-alone-3", "music"), negative("pink-alone-3", "pink"), negative("brown-alone-3", "brown"),
                  negative("white-alone-3", "white"), negative("silence-3", "silence")]
QUICK = ("en-pink0-5", "ru-music10-5", "de-white5-5-sparse", "es-brown20-5-mp4", "music-alone-3", "pink-alone-3", "silence-3")

# (ratio, name): input time = true time * ratio
RATIOS = [(25 * 1001 / 24000, "25/23.976"), (24000 / 1001 / 25, "23.976/25"), (25 / 24, "25/24"), (24 / 25, "24/25"),
          (1001 / 1000, "24/23.976"), (1000 / 1001, "23.976/24")]

SLOTS = threading.BoundedSemaphore(1)  # set in main: at most --jobs sox, espeak-ng and ffmpeg processes at once


def call(command, **kw):
    """subprocess.run in one of the --jobs slots, so that the shared machine keeps its other half."""
    with SLOTS:
        return subprocess.run(command, check=True, **kw)


def sox(*args, **kw):
    return call(["sox", "-V1"] + list(args), env=SOX_ENV, **kw)  # -V1: the mixes' dither clips a few samples


def rms_db(path, *form):
    """(RMS, peak) in dB; sox reads digital silence as -inf, which speech_case's reader leaves out."""
    with SLOTS:
        try:
            return speech_case.rms_db(path, *form)
        except KeyError:
            return float("-inf"), float("-inf")


def source_path(source, pairs):
    return FILM_SRT if source == "film.srt" else os.path.join(pairs, source)


# ---------------------------------------------------------------- text and speech


def clean_text(text):
    """What a speaker would say of a subtitle line: no tags, sound notes, songs or speaker dashes; None if nothing."""
    text = re.sub(r"<[^>]*>|\{[^}]*\}", " ", text)
    text = re.sub(r"\[[^\]]*\]|\([^)]*\)|♪[^♪]*♪?|#", " ", text)
    if re.search(r"opensubtitles|subtitles by|downloaded from", text, re.I):
        return None  # the credits of the subtitle's maker
    text = speech_case.spoken_text(" ".join(text.split()))
    return text if re.search(r"\w", text) and text != "hm" else None


def source_lines(path):
    """(start, end, text) of the subtitle's spoken lines, in start order."""
    lines = []
    for s, e, text in speech_case.read_subrip(path):
        said = clean_text(text)
        if said:
            lines.append((s, max(e, s + 300), said))
    return sorted(lines, key=lambda c: c[0])


def planned_lines(film, lines, rng):
    """Endless (source start, source end, text, voice, speed, pitch, level dB) from film.from_min on, looping."""
    i = next((k for k, c in enumerate(lines) if c[0] >= film.from_min * 60000), 0)
    while True:
        s, e, text = lines[i]
        yield (s, e, text, rng.choice(film.voices), rng.randint(*film.speeds), rng.randint(30, 70), -3 - rng.uniform(0, 6))
        i = (i + 1) % len(lines)


def say(work, index, line):
    """The line's speech as 16 kHz s16 bytes, from its first sound to its last, at the line's level."""
    _, _, text, voice, speed, pitch, level = line
    wav = os.path.join(work, "say%d.wav" % index)
    call(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", wav, "--stdin"],
         input=text.encode("utf-8"), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    said = sox(wav, *RAW, "-", "silence", "1", "0.005", "0.3%", "reverse", "silence", "1", "0.005", "0.3%", "reverse",
               "norm", "%.2f" % level, stdout=subprocess.PIPE).stdout
    os.remove(wav)
    return said


def lay_out(film, planned, spoken, seed):
    """(start ms, end ms, index in planned) of each line placed, and whether the film is full.

    Dense: the source's start-to-start rhythm, a line pushed later only until the one before has
    ended and a short pause has passed. Sparse: every pause three times the source's and 1-6 s more,
    and now and then 20-90 s without dialogue. The same seed and a longer plan give the same start."""
    rng = random.Random(seed)
    limit = film.minutes * 60000 - TAIL_MS
    at = rng.uniform(3000, 25000)
    placed = []
    for i in range(len(planned) - 1):
        factor, pause, extra, long_pause = rng.uniform(0.85, 1.15), rng.uniform(150, 600), rng.uniform(1000, 6000), rng.random()
        long_ms = rng.uniform(20000, 90000)
        duration = len(spoken[i]) // 2 * 1000 // RATE
        if duration < 100:
            continue  # espeak-ng said nothing of it
        start = int(at)
        if start + duration > limit:
            return placed, True
        placed.append((start, start + duration, i))
        this, following = planned[i], planned[i + 1]
        if film.density == "dense":
            step = following[0] - this[0]
            if not 0 <= step <= 60000:  # the source looped, or a long silence: a scene's pause
                step = rng.uniform(3000, 10000)
            at = max(start + step * factor, start + duration + pause)
        else:
            gap = min(max(0, following[0] - this[1]), 60000)
            at = start + duration + max(800, 3 * gap) + extra + (long_ms if long_pause < 0.08 else 0)
    return placed, False


# ---------------------------------------------------------------- the beds


CHORDS = {"C": (130.81, 329.63, 392.00), "Am": (110.00, 261.63, 329.63), "F": (174.61, 349.23, 440.00),
          "G": (196.00, 392.00, 493.88), "Em": (164.81, 329.63, 493.88), "Dm": (146.83, 293.66, 440.00)}
PROGRESSIONS = (("C", "Am", "F", "G"), ("Am", "F", "C", "G"), ("C", "G", "Am", "F"), ("Dm", "G", "C", "Em"))


def sox_samples(*args):
    """A sound sox makes, as 16 kHz samples."""
    out = array.array("h")
    out.frombytes(sox(*args, stdout=subprocess.PIPE).stdout)
    return out


def add(mix, sound, at, gain):
    for k in range(at, min(len(mix), at + len(sound))):
        mix[k] += sound[k - at] * gain


def music_bed(work, seconds, rng):
    """A wav of plucked chords, a square bass and a drum beat, a four-bar phrase repeated for seconds."""
    bpm = rng.randint(88, 132)
    beat = RATE * 60 // bpm
    out = RAW + ["-"]
    kick = sox_samples("-r", str(RATE), "-n", *out, "synth", "0.25", "sine", "110:40", "fade", "l", "0", "0.25", "0.22")
    snare = sox_samples("-r", str(RATE), "-n", *out, "synth", "0.18", "whitenoise", "highpass", "300", "lowpass", "5000",
                        "fade", "l", "0", "0.18", "0.16")
    hat = sox_samples("-r", str(RATE), "-n", *out, "synth", "0.06", "whitenoise", "highpass", "6000", "fade", "l", "0", "0.06", "0.055")
    phrase = [0.0] * (16 * beat)
    for bar, name in enumerate(rng.choice(PROGRESSIONS)):
        notes = CHORDS[name]
        half = "%.3f" % (2 * beat / RATE)
        # sox plucks at 44.1-48 kHz only
        chord = sox_samples("-r", "48000", "-c", "3", "-n", *out, "synth", half, *[x for n in notes for x in ("pluck", "%.2f" % n)])
        bass = sox_samples("-r", str(RATE), "-n", *out, "synth", half, "square", "%.2f" % (notes[0] / 2), "lowpass", "400",
                           "fade", "l", "0.01", half, "0.1")
        first = 4 * beat * bar
        for b in range(4):
            at = first + b * beat
            if b % 2 == 0:
                add(phrase, chord, at, 0.5)
                add(phrase, bass, at, 0.25)
                add(phrase, kick, at, 0.8)
            else:
                add(phrase, snare, at, 0.35)
            add(phrase, hat, at, 0.15)
            add(phrase, hat, at + beat // 2, 0.1)
        if rng.random() < 0.5:
            add(phrase, kick, first + 5 * beat // 2, 0.6)
    with open(os.path.join(work, "phrase.raw"), "wb") as f:
        array.array("h", (max(-32768, min(32767, int(v))) for v in phrase)).tofile(f)
    bed = os.path.join(work, "bed.wav")
    repeats = math.ceil(seconds * RATE / len(phrase))
    sox(*RAW, os.path.join(work, "phrase.raw"), bed, "repeat", str(repeats - 1), "trim", "0", "%ds" % int(seconds * RATE))
    return bed, bpm


def background(work, film, seconds, rng):
    """(wav path, what it is) of the film's bed: music, or pink, brown or white noise; None for silence."""
    if film.bed == "music":
        bed, bpm = music_bed(work, seconds, rng)
        return bed, "music, %d bpm" % bpm
    if film.bed == "silence":
        return None, "silence"
    bed = os.path.join(work, "bed.wav")
    sox("-r", str(RATE), "-c", "1", "-n", bed, "synth", "%.3f" % seconds, film.bed + "noise")
    return bed, film.bed + " noise"


# ---------------------------------------------------------------- one film


def film_file(film):
    return "film.mp4" if film.audio.startswith("aac") else "film.mkv"


def mux(film, wav, seconds, path):
    codec, rate = film.audio.split()
    audio = (["-c:a", "libopus", "-b:a", rate, "-ac", "1"] if codec == "opus"
             else ["-c:a", "aac", "-b:a", rate, "-ac", "2", "-ar", "48000"])
    exact = ["-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1"]
    call(["ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=black:s=32x32:r=2:d=%.3f" % seconds,
          "-i", wav, "-map", "0:v", "-map", "1:a", "-c:v", "libx264", "-preset", "veryslow", "-crf", "51",
          "-pix_fmt", "yuv420p"] + audio + ["-shortest"] + exact + [path])


def make_film(film, folder, pairs, speech_pool):
    """The film and, for speech, truth.srt in folder; returns what was made."""
    rng = random.Random("%d/%s" % (SEED, film.name))
    work = os.path.join(folder, "work")
    os.makedirs(work)
    seconds = film.minutes * 60
    total = seconds * RATE
    made = {"minutes": film.minutes}
    clock = time.perf_counter()
    mix = os.path.join(work, "mix.wav")
    bed, made["bed"] = background(work, film, seconds, rng)
    if film.kind == "speech":
        lines = source_lines(source_path(film.source, pairs))
        plan = planned_lines(film, lines, random.Random("%d/%s/plan" % (SEED, film.name)))
        planned, spoken = [], []
        # as many lines as the source's rhythm fills the film with, then a tenth more at a time
        steps = sorted(b[0] - a[0] for a, b in zip(lines, lines[1:]) if 0 < b[0] - a[0] < 60000)
        step = statistics.median(steps) + (8000 if film.density == "sparse" else 0)
        batch = int(film.minutes * 60000 / step * 1.1) + 20
        while True:  # speak the plan in batches until its lines fill the film
            more = [next(plan) for _ in range(batch)]
            first = len(planned)
            spoken += list(speech_pool.map(lambda k: say(work, first + k, more[k]), range(len(more))))
            planned += more
            placed, full = lay_out(film, planned, spoken, "%d/%s/layout" % (SEED, film.name))
            if full:
                break
            batch = batch // 10 + 20
        track = bytearray(total * 2)
        with open(os.path.join(work, "spoken-only.raw"), "wb") as only:
            for s, _, i in placed:
                at = s * RATE // 1000 * 2
                track[at:at + len(spoken[i])] = spoken[i]
                only.write(spoken[i])
        with open(os.path.join(work, "speech.raw"), "wb") as f:
            f.write(track)
        del track, spoken
        speech_db, _ = rms_db(os.path.join(work, "spoken-only.raw"), *RAW)
        bed_db, _ = rms_db(bed)
        gain = 0.5 * 10 ** ((speech_db - film.snr - bed_db) / 20)
        sox("-m", *RAW, "-v", "0.5", os.path.join(work, "speech.raw"), "-v", "%.6f" % gain, bed, "-b", "16", mix)
        speech_case.write_subrip(os.path.join(folder, "truth.srt"), [(s, e, planned[i][2]) for s, e, i in placed])
        made.update(lines=len(placed), spoken=sum(e - s for s, e, _ in placed) / (seconds * 1000),
                    speech_db=speech_db + 20 * math.log10(0.5), voices=sorted(set(planned[i][3] for _, _, i in placed)),
                    said=len(planned))
    elif bed:
        bed_db, _ = rms_db(bed)
        sox(bed, "-b", "16", mix, "gain", "%.3f" % (NEGATIVE_DB - bed_db))
    else:
        sox("-D", "-r", str(RATE), "-c", "1", "-n", "-b", "16", mix, "trim", "0", "%ds" % total)  # -D: no dither, zeros
    made["sound_db"], made["peak_db"] = rms_db(mix)
    made["sound_seconds"] = time.perf_counter() - clock
    clock = time.perf_counter()
    path = os.path.join(folder, film_file(film))
    mux(film, mix, seconds, path)
    made["mux_seconds"] = time.perf_counter() - clock
    made["size"] = os.path.getsize(path)
    shutil.rmtree(work)
    return made


def film_key(film, pairs, versions):
    h = hashlib.sha256(repr((GENERATION, SEED, RATE, TAIL_MS, NEGATIVE_DB, tuple(film), versions)).encode())
    if film.source:
        with open(source_path(film.source, pairs), "rb") as f:
            h.update(f.read())
    return h.hexdigest()[:16]


def prepare(film, cache, pairs, versions, speech_pool):
    """The film's folder in the cache, made unless an earlier run with the same inputs made it."""
    key = film_key(film, pairs, versions)
    folder = os.path.join(cache, "%s-%s" % (film.name, key))
    if os.path.exists(os.path.join(folder, "film.json")):
        with open(os.path.join(folder, "film.json")) as f:
            made = json.load(f)
        made["cached"] = True
        return folder, made
    for old in os.listdir(cache):  # earlier versions of this film
        if re.fullmatch(re.escape(film.name) + r"-[0-9a-f]{16}(\.part)?", old):
            shutil.rmtree(os.path.join(cache, old))
    part = folder + ".part"
    os.makedirs(part)
    clock = time.perf_counter()
    made = make_film(film, part, pairs, speech_pool)
    made["seconds"] = time.perf_counter() - clock
    with open(os.path.join(part, "film.json"), "w") as f:
        json.dump(made, f, indent=1)
    os.rename(part, folder)
    made["cached"] = False
    return folder, made


# ---------------------------------------------------------------- the runs


def jittered(truth, rng):
    """The true lines with each start and end moved by up to JITTER_MS, each on its own; a line lasts 0.2 s at least."""
    out = []
    for s, e, text in truth:
        start = s + rng.uniform(-JITTER_MS, JITTER_MS)
        out.append((start, max(e + rng.uniform(-JITTER_MS, JITTER_MS), start + 200), text))
    return out


def speech_inputs(film, index, truth, quick):
    """(name, input lines, index of each in truth, the jitter's own close lines): the jittered true lines moved
    as a wrong subtitle would be."""
    rng = random.Random("%d/%s/runs" % (SEED, film.name))
    sign = lambda: rng.choice((-1, 1))
    small, large, lead = sign() * rng.uniform(1, 6), sign() * rng.uniform(8, 20), sign() * rng.uniform(1, 10)
    pause = rng.uniform(20, 60)
    cut = rng.randrange(len(truth) // 4, 3 * len(truth) // 4 + 1)
    tail = sign() * rng.uniform(1, 10)
    (r1, n1), (r2, n2) = RATIOS[(2 * index) % 6], RATIOS[(2 * index + 1) % 6]
    moves = [("offset %+.1f s" % small, lambda i, t: t + small * 1000),
             ("offset %+.1f s, %.0f s break at %s" % (lead, pause, speech_case.srt_time(truth[cut][0])[:8]),
              lambda i, t: t + lead * 1000 + (pause * 1000 if i >= cut else 0)),
             ("x %s" % n1, lambda i, t: t * r1)]
    if not quick:
        moves[1:1] = [("offset %+.1f s" % large, lambda i, t: t + large * 1000)]
        moves.append(("x %s, offset %+.1f s" % (n2, tail), lambda i, t: t * r2 + tail * 1000))
    runs = []
    for name, move in moves:
        lines = jittered(truth, random.Random("%d/%s/%s" % (SEED, film.name, name)))
        moved = [(int(round(move(i, s))), int(round(move(i, e))), text, i) for i, (s, e, text) in enumerate(lines)]
        moved = [m for m in moved if m[0] >= 0]  # a line before the film's start is not in the subtitle
        # what the move undone exactly would leave: the jitter alone
        left = [abs(lines[m[3]][0] - truth[m[3]][0]) for m in moved]
        floor = (sum(1 for x in left if x <= 200), sum(1 for x in left if x <= 400), len(left))
        # each line's own place: where the subtitle had it before the move (its jitter is the subtitle's own)
        runs.append((name, [m[:3] for m in moved], [(m[3], lines[m[3]][0]) for m in moved], floor))
    return runs


def negative_inputs(film, pairs):
    """(name, input lines, None, None): a real subtitle's lines for as long as the film, moved; no truth."""
    length = film.minutes * 60000
    choices = [("film.srt", 10, lambda t: t + 2000, "+2.0 s"),
               ("r02-t-web-bdocr-en/a.srt" if os.path.isdir(pairs) else "film.srt", 30, lambda t: t * RATIOS[0][0],
                "x " + RATIOS[0][1])]
    runs = []
    for source, from_min, move, how in choices:
        lines = [c for c in speech_case.read_subrip(source_path(source, pairs)) if c[0] >= from_min * 60000]
        first = lines[0][0] - 4000
        lines = [(s - first, e - first, t) for s, e, t in lines if e - first < length - 5000]
        name = source if "/" not in source else source.split("-")[0] + "/" + os.path.basename(source)
        runs.append(("%s from %d min, %s" % (name, from_min, how),
                     [(int(move(s)), int(move(e)), t) for s, e, t in lines], None, None))
    return runs


def score(output, lines, truth_index, truth):
    """The run's figures, from its output against where each line is spoken; a string if it cannot be read."""
    got = speech_case.read_subrip(output)
    if len(got) != len(lines):
        return "output has %d lines, the input %d" % (len(got), len(lines))
    errors = [abs(g[0] - truth[k][0]) for g, (k, _) in zip(got, truth_index)]
    signed = [g[0] - placed for g, (_, placed) in zip(got, truth_index)]
    own = [abs(x) for x in signed]
    # order: in the input's start order, a line may start before the one before it only by as much as they overlapped
    order = sorted(range(len(lines)), key=lambda k: lines[k][0])
    breaks = added = 0
    for p, n in zip(order, order[1:]):
        overlap = max(0, min(lines[p][1], lines[n][1]) - lines[n][0])
        if got[n][0] < got[p][0] - overlap - 1:
            breaks += 1
        if max(0, min(got[p][1], got[n][1]) - got[n][0]) > overlap + 50:
            added += 1
    share = lambda limit, of=errors: sum(1 for x in of if x <= limit) / len(of)
    return {"within_02": share(200), "within_04": share(400), "median": statistics.median(errors), "largest": max(errors),
            "own_02": share(200, own), "own_04": share(400, own), "own_largest": max(own),
            "own_bias": statistics.median(signed),
            "breaks": breaks, "overlaps_added": added, "lines": len(errors)}


def time_ffmpeg(path):
    command = ["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-vn", "-ac", "1", "-ar", "16000", "-f", "wav", "-"]
    return speech_case.run_once(command)[0]


def run_film(film, folder, runs, vaxlim, scratch, truth):
    """Each run of the film in turn, between ffmpeg's extractions of its sound."""
    path = os.path.join(folder, film_file(film))
    with open(path, "rb") as f:  # the page cache
        while f.read(1 << 20):
            pass
    ffmpeg = [time_ffmpeg(path)]
    inputs = os.path.join(folder, "inputs")
    os.makedirs(inputs, exist_ok=True)
    out = os.path.join(scratch, "out.srt")
    results = []
    for k, (name, lines, truth_index, floor) in enumerate(runs):
        given = os.path.join(inputs, re.sub(r"[^A-Za-z0-9.+-]+", "_", name).strip("_") + ".srt")
        speech_case.write_subrip(given, lines)
        command = [vaxlim, given, out, "-a" + path]
        wall, cpu, rss, status, said = speech_case.run_once(command, out, keep_stdout=True)
        result = {"film": film, "run": name, "command": command, "status": status, "wall": wall, "cpu": cpu, "rss": rss,
                  "said": speech_case.summary_of(said)[0], "score": None, "wrote": os.path.exists(out), "floor": floor}
        if status in (0, 3) and result["wrote"]:
            result["score"] = score(out, lines, truth_index, truth) if truth_index is not None else "accepted"
        results.append(result)
        if k == len(runs) // 2:
            ffmpeg.append(time_ffmpeg(path))
    ffmpeg.append(time_ffmpeg(path))
    seconds = statistics.median(ffmpeg)
    for r in results:
        r["ffmpeg"] = seconds
    return results


# ---------------------------------------------------------------- the report


def accepted(r):
    return isinstance(r["score"], dict)


def good(r):
    """Whether an accepted run of a speech film meets all its placement targets: each line against its own place,
    as the subtitle had it before the move (a shift keeps the subtitle's own timing of each line against the
    next; placing each on its speech is another tool's work), and no line more than 5 s from its speech."""
    s = r["score"]
    return s["own_02"] >= 0.90 and s["own_04"] >= 0.97 and s["breaks"] == 0 and s["largest"] <= 5000


def badness(r):
    """Worse runs sort first: a negative film accepted, a speech film refused or misread, a line moved more than 5 s
    or the order broken, then the fewest lines within 0.2 s."""
    if r["film"].kind == "negative":
        return (0, 0) if r["status"] != 1 else (9, 0)
    if not accepted(r):
        return (1, 0)
    s = r["score"]
    return (2 if s["largest"] > 5000 or s["breaks"] else 3 if not good(r) else 4, s["own_02"] - s["largest"] / 1e6)


def outcome(r):
    if accepted(r):
        return "accepted"
    if r["score"] == "accepted":
        return "accepted (negative)"
    if isinstance(r["score"], str):
        return r["score"]
    return "refused" if r["status"] == 1 else "exit %d" % r["status"]


def pct(x):
    return "%5.1f%%" % (100 * x)


def print_runs(results):
    print("\nruns (targets: >= 90.0 % within 0.2 s, >= 97.0 % within 0.4 s, order kept, largest move <= 5 s,"
          " wall <= ffmpeg's extraction)")
    print("%-24s %-40s %-9s %7s %7s %7s %7s %9s %6s %5s %7s %7s %6s" % ("film", "input", "outcome", "<=0.2s", "<=0.4s",
          "bias", "median", "largest", "order", "ovl+", "wall", "ffmpeg", "ratio"))
    for r in results:
        s = r["score"]
        line = "%-24s %-40s %-9s " % (r["film"].name, r["run"][:40], "accepted" if accepted(r) or s == "accepted"
                                       else "refused" if r["status"] == 1 else "exit %d" % r["status"])
        if accepted(r):
            line += "%7s %7s %+5d ms %5d ms %6.2f s %6s %5d " % (pct(s["own_02"]), pct(s["own_04"]), s["own_bias"], s["median"],
                                                       s["largest"] / 1000, "kept" if not s["breaks"] else "%d brk" % s["breaks"],
                                                       s["overlaps_added"])
        else:
            line += "%7s %7s %8s %8s %8s %6s %5s " % ("", "", "", "", "", "", "")
        line += "%5.2f s %5.2f s %6.2f" % (r["wall"], r["ffmpeg"], r["wall"] / r["ffmpeg"])
        if isinstance(s, str) and s != "accepted":
            line += "  " + s
        if r["status"] == 1 and r["wrote"]:
            line += "  (refused but wrote the output)"
        print(line)


def print_films(films, made, results):
    print("\nfilms (targets per run as above; speech films accepted, negative films refused)")
    print("%-24s %4s %5s %6s %-20s %-9s %-16s %4s %-9s %7s %7s %7s %6s %8s %6s" % (
        "film", "min", "lines", "spoken", "voices", "w/min", "bed", "SNR", "audio", "runs ok", "<=0.2s", "<=0.4s",
        "order", "largest", "ratio"))
    for film in films:
        rs = [r for r in results if r["film"] is film]
        m = made[film.name]
        ok = [r for r in rs if accepted(r)]
        if film.kind == "speech":
            right = "%d/%d acc" % (len(ok), len(rs))
            voices = ",".join(film.voices)
            speeds = "%d-%d" % film.speeds
            lines, spoken, snr = str(m["lines"]), pct(m["spoken"]), "%d" % film.snr
        else:
            right = "%d/%d ref" % (sum(1 for r in rs if r["status"] == 1), len(rs))
            voices, speeds, lines, spoken, snr = "-", "-", "-", "-", "-"
        line = "%-24s %4d %5s %6s %-20s %-9s %-16s %4s %-9s %7s " % (film.name, film.minutes, lines, spoken, voices[:20],
                                                                   speeds, m["bed"][:16], snr, film.audio, right)
        if ok:
            line += "%7s %7s %6s %6.2f s " % (pct(min(r["score"]["own_02"] for r in ok)), pct(min(r["score"]["own_04"] for r in ok)),
                                             "kept" if all(not r["score"]["breaks"] for r in ok) else "BROKEN",
                                             max(r["score"]["largest"] for r in ok) / 1000)
        else:
            line += "%7s %7s %6s %8s " % ("-", "-", "-", "-")
        line += "%6.2f" % max(r["wall"] / r["ffmpeg"] for r in rs)
        print(line)
    print("  (<=0.2s, <=0.4s: the worst accepted run; largest: the largest move of any accepted run; ratio: the slowest"
          " run's wall time over ffmpeg's extraction)")


def print_kinds(results):
    print("\nrefused, per kind (target: speech films 0 %, negative films 100 %)")
    groups = {}
    for r in results:
        f = r["film"]
        if f.kind == "speech":
            keys = ["speech over %s" % ("music" if f.bed == "music" else "noise"), "  speech, %d dB SNR" % f.snr,
                    "  speech, %d min" % f.minutes, "  speech, %s dialogue" % f.density]
        else:
            keys = ["music alone" if f.bed == "music" else "silence" if f.bed == "silence" else "noise alone"]
        for key in keys:
            groups.setdefault(key, []).append(r)
    order = (["speech over music", "speech over noise"] + ["  speech, %d dB SNR" % n for n in (0, 5, 10, 20)]
             + ["  speech, %d min" % n for n in (5, 20, 120)] + ["  speech, dense dialogue", "  speech, sparse dialogue",
                                                                "music alone", "noise alone", "silence"])
    for key in (k for k in order if k in groups):
        rs = groups[key]
        refused = sum(1 for r in rs if r["status"] == 1)
        negative = rs[0]["film"].kind == "negative"
        met = refused == len(rs) if negative else refused == 0
        print("  %-28s %3d of %3d refused (%5.1f %%), target %s: %s" % (key, refused, len(rs), 100 * refused / len(rs),
              "100 %" if negative else "0 %", "met" if met else "NOT MET"))


def print_targets(results):
    speech = [r for r in results if r["film"].kind == "speech"]
    ok = [r for r in speech if accepted(r)]
    negative = [r for r in results if r["film"].kind == "negative"]
    rows = [("speech runs accepted", sum(1 for r in speech if r["status"] in (0, 3)), len(speech), "all"),
            ("accepted runs, >= 90 % within 0.2 s of own place", sum(1 for r in ok if r["score"]["own_02"] >= 0.90), len(ok), "all"),
            ("accepted runs, >= 97 % within 0.4 s of own place", sum(1 for r in ok if r["score"]["own_04"] >= 0.97), len(ok), "all"),
            ("accepted runs, >= 90 % within 0.2 s of speech", sum(1 for r in ok if r["score"]["within_02"] >= 0.90), len(ok), "(info)"),
            ("accepted runs, >= 97 % within 0.4 s of speech", sum(1 for r in ok if r["score"]["within_04"] >= 0.97), len(ok), "(info)"),
            ("accepted runs that keep the order", sum(1 for r in ok if not r["score"]["breaks"]), len(ok), "all"),
            ("accepted runs with no line moved > 5 s", sum(1 for r in ok if r["score"]["largest"] <= 5000), len(ok), "all"),
            ("speech runs meeting all of the above", sum(1 for r in ok if good(r)), len(speech), "all"),
            ("negative runs refused", sum(1 for r in negative if r["status"] == 1), len(negative), "all"),
            ("runs no slower than ffmpeg's extraction", sum(1 for r in results if r["wall"] <= r["ffmpeg"]), len(results), "all")]
    print("\ntargets")
    for name, n, of, target in rows:
        verdict = "" if target == "(info)" else "met" if n == of else "NOT MET"
        print("  %-50s %3d of %3d   target: %s  %s" % (name, n, of, target, verdict))
    if ok:
        lines = sum(r["score"]["lines"] for r in ok)
        over = lambda key: pct(sum(r["score"][key] * r["score"]["lines"] for r in ok) / lines)
        print("  over all lines of accepted runs: %s within 0.2 s and %s within 0.4 s of their own place; "
              "%s and %s of their speech" % (over("own_02"), over("own_04"), over("within_02"), over("within_04")))
    floors = [r["floor"] for r in speech]
    close, closer, of = (sum(f[k] for f in floors) for k in range(3))
    print("  for reference, the jitter alone (each input's move undone exactly) leaves %s within 0.2 s, %s within 0.4 s"
          % (pct(close / of).strip(), pct(closer / of).strip()))
    ratios = [r["wall"] / r["ffmpeg"] for r in results]
    print("  wall time over ffmpeg's extraction: median %.2f, largest %.2f (target <= 1)" % (statistics.median(ratios), max(ratios)))


def print_worst(results, count, script_args):
    print("\nworst runs that miss a placement or refusal target, one a film (each repeats with the command under it;"
          " the film and input stay in the cache)")
    shown = []
    for r in sorted(results, key=badness):
        if badness(r)[0] < 4 and len(shown) < count and r["film"] not in [x["film"] for x in shown]:
            shown.append(r)
    if not shown:
        print("  none")
    for r in shown:
        s = r["score"]
        what = outcome(r)
        if accepted(r):
            what += ": %s within 0.2 s, %s within 0.4 s, largest %.2f s, %s" % (
                pct(s["own_02"]).strip(), pct(s["own_04"]).strip(), s["largest"] / 1000,
                "order kept" if not s["breaks"] else "%d order breaks" % s["breaks"])
        print("  %s, %s (%s film): %s" % (r["film"].name, r["run"], r["film"].kind, what))
        command = r["command"][:2] + ["/tmp/vaxlim-out.srt"] + r["command"][3:]  # the run's own output is gone
        print("    %s" % " ".join(shlex.quote(c) for c in command))
        print("    python3 bench/speech_films.py --only %s%s" % (r["film"].name, script_args))
        for line in r["said"][-3:]:
            print("    | " + line)


def main():
    started = time.perf_counter()
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("vaxlim", nargs="?", default=os.path.join(TOP, "build", "vaxlim"))
    parser.add_argument("--cache", default=DEFAULT_CACHE, help="folder the films are made in once and reused from")
    parser.add_argument("--jobs", type=int, default=max(1, len(os.sched_getaffinity(0)) // 2),
                        help="processes at once while making films (default: half of nproc)")
    parser.add_argument("--quick", action="store_true", help="a handful of short films")
    parser.add_argument("--only", action="append", help="only the films whose name holds this (repeatable)")
    parser.add_argument("--pairs", default=PAIRS, help="the align-pairs folder (default: ../shared/align-pairs)")
    parser.add_argument("--worst", type=int, default=12, help="how many of the worst runs to show (one a film)")
    args = parser.parse_args()
    global SLOTS
    args.jobs = max(1, args.jobs)
    SLOTS = threading.BoundedSemaphore(args.jobs)
    vaxlim = os.path.abspath(args.vaxlim)
    if not os.access(vaxlim, os.X_OK):
        raise SystemExit("%s: no such program" % vaxlim)
    for tool in ("espeak-ng", "sox", "ffmpeg"):
        if not shutil.which(tool):
            raise SystemExit("%s: not installed (apt-get install -y espeak-ng sox ffmpeg)" % tool)
    films = SPEECH_FILMS + NEGATIVE_FILMS
    if args.quick:
        films = [f for f in films if f.name in QUICK]
    if args.only:
        films = [f for f in films if any(o in f.name for o in args.only)]
    missing = [f for f in films if f.source and not os.path.exists(source_path(f.source, args.pairs))]
    for f in missing:
        print("skipped %s: %s not found" % (f.name, source_path(f.source, args.pairs)))
    films = [f for f in films if f not in missing]
    if not films:
        raise SystemExit("no film to run")
    cache = os.path.abspath(args.cache)
    os.makedirs(cache, exist_ok=True)
    versions = speech_case.tool_versions()
    print("machine: %s" % speech_case.machine())
    print("tools: %s" % "; ".join(versions))
    print("vaxlim: %s" % vaxlim)

    clock = time.perf_counter()
    made, folders = {}, {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as speech_pool, \
            concurrent.futures.ThreadPoolExecutor(args.jobs) as film_pool:
        jobs = {film_pool.submit(prepare, f, cache, args.pairs, versions, speech_pool): f
                for f in sorted(films, key=lambda f: -f.minutes)}
        for done in concurrent.futures.as_completed(jobs):
            f = jobs[done]
            folders[f.name], made[f.name] = done.result()
            m = made[f.name]
            print("  %-24s %s" % (f.name, "from the cache" if m["cached"] else
                                  "made in %.0f s (sound %.0f s, mux %.0f s)" % (m["seconds"], m["sound_seconds"], m["mux_seconds"])),
                  flush=True)
    fresh = sum(1 for m in made.values() if not m["cached"])
    print("films: %d in %s, %d made now in %.0f s (--jobs %d)" % (len(films), cache, fresh, time.perf_counter() - clock, args.jobs))
    for f in films:
        m = made[f.name]
        if f.kind == "speech":
            print("  %-24s %3d min, %4d lines (spoken %s of the time), speech %.1f dB RMS over its lines, %s %d dB under,"
                  " peak %.1f dB, %s %.1f MB" % (f.name, f.minutes, m["lines"], pct(m["spoken"]).strip(), m["speech_db"],
                                                 m["bed"], f.snr, m["peak_db"], f.audio, m["size"] / 1e6))
        else:
            print("  %-24s %3d min, %s alone, %.1f dB RMS, %s %.1f MB" % (f.name, f.minutes, m["bed"], m["sound_db"], f.audio,
                                                                     m["size"] / 1e6))

    results = []
    scratch = tempfile.mkdtemp(prefix="vaxlim-films-")
    try:
        clock = time.perf_counter()
        for f in films:
            folder = folders[f.name]
            if f.kind == "speech":
                truth = speech_case.read_subrip(os.path.join(folder, "truth.srt"))
                runs = speech_inputs(f, SPEECH_FILMS.index(f), truth, args.quick)
            else:
                truth, runs = None, negative_inputs(f, args.pairs)
            results += run_film(f, folder, runs, vaxlim, scratch, truth)
        run_seconds = time.perf_counter() - clock
    finally:
        shutil.rmtree(scratch)
    print_runs(results)
    print_films(films, made, results)
    print_kinds(results)
    print_targets(results)
    passed = ""
    if args.cache != DEFAULT_CACHE:
        passed += " --cache %s" % args.cache
    if args.pairs != PAIRS:
        passed += " --pairs %s" % args.pairs
    if args.vaxlim != parser.get_default("vaxlim"):
        passed += " " + vaxlim
    print_worst(results, args.worst, passed)
    print("\n%d runs in %.0f s; the whole benchmark %.0f s" % (len(results), run_seconds, time.perf_counter() - started))


if __name__ == "__main__":
    main()
