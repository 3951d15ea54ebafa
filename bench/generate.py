#!/usr/bin/env python3
"""Writes a large realistic ASS script (CR LF, styles, override tags, karaoke, drawings); with "srt"
as third argument a large SubRip file (CR LF, numbered cues of one or two lines, some tags); with
"vtt" a large WebVTT file (LF, a header, NOTE blocks, cue settings, <c> tags and karaoke timestamps).
The same bytes for the same seed and size."""
import random
import sys


def time_code(ms):
    cs = ms // 10
    return "%d:%02d:%02d.%02d" % (cs // 360000, cs // 6000 % 60, cs // 100 % 60, cs % 100)


def header():
    return (
        "[Script Info]\r\n; Generated for the benchmark\r\nTitle: Benchmark\r\nScriptType: v4.00+\r\n"
        "PlayResX: 1920\r\nPlayResY: 1080\r\nWrapStyle: 0\r\n\r\n[V4+ Styles]\r\n"
        "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
        "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
        "Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
        "Style: Default,Arial,54,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,2.5,1,2,"
        "90,90,45,204\r\nStyle: Sign,Verdana,40,&H00E0E0E0,&H000000FF,&H00202020,&H00000000,-1,0,0,0,100,"
        "100,0,0,1,2,0,8,10,10,10,1\r\n\r\n[Events]\r\n"
        "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    )


WORDS = ("Привет", "мир", "сегодня", "завтра", "hello", "world", "the", "night", "is", "young", "日本語",
         "字幕", "subtitle", "timing", "moves", "along", "with", "the", "film")


def text(rng):
    kind = rng.random()
    words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(3, 12)))
    if kind < 0.6:
        return words
    if kind < 0.8:
        return "{\\i1}" + words + "{\\i0}\\N{\\fad(200,200)\\pos(960,1000)}" + words
    if kind < 0.997:
        return "".join("{\\k%d}%s " % (rng.randint(5, 60), w) for w in words.split())
    points = " ".join("%d %d" % (rng.randint(0, 1920), rng.randint(0, 1080)) for _ in range(rng.randint(300, 2000)))
    return "{\\an7\\pos(0,0)\\p1}m 0 0 l " + points + "{\\p0}"


def srt_time(ms):
    return "%02d:%02d:%02d,%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def srt_text(rng):
    lines = []
    for _ in range(1 if rng.random() < 0.6 else 2):
        words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 9)))
        lines.append("<i>" + words + "</i>" if rng.random() < 0.1 else ("- " if rng.random() < 0.1 else "") + words)
    return "\r\n".join(lines)


def subrip(size, rng, out):
    written = 0
    block = []
    start = 0
    number = 0
    while written < size:
        number += 1
        start = (start + rng.randint(0, 4000)) % 35000000
        block.append("%d\r\n%s --> %s\r\n%s\r\n\r\n" % (
            number, srt_time(start), srt_time(start + rng.randint(500, 6000)), srt_text(rng)))
        if len(block) >= 4000:
            data = "".join(block).encode("utf-8")
            out.write(data)
            written += len(data)
            block = []
    out.write("".join(block).encode("utf-8"))


def vtt_time(ms):
    return "%02d:%02d:%02d.%03d" % (ms // 3600000, ms // 60000 % 60, ms // 1000 % 60, ms % 1000)


def vtt_words(rng, low, high):
    return " ".join(rng.choice(WORDS) for _ in range(rng.randint(low, high)))


def vtt_karaoke(rng, start, end):
    """Words with timestamps between the cue's start and end, as karaoke and live captions have them."""
    words = vtt_words(rng, 3, 8).split()
    step = (end - start) // (len(words) + 1)
    return " ".join("<%s><c>%s</c>" % (vtt_time(start + step * (i + 1)), w) if i else w
                    for i, w in enumerate(words))


def vtt_text(rng, start, end):
    kind = rng.random()
    if kind < 0.15:
        return vtt_karaoke(rng, start, end)
    lines = []
    for _ in range(1 if rng.random() < 0.6 else 2):
        words = vtt_words(rng, 2, 9)
        if rng.random() < 0.1:
            words = "<c.yellow>" + words + "</c>"
        elif rng.random() < 0.05:
            words = "<v Speaker>" + words
        lines.append(words)
    return "\n".join(lines)


VTT_SETTINGS = ("", "", "", "", " align:start position:10%", " line:0", " size:80% align:center")


def webvtt(size, rng, out):
    written = 0
    block = ["WEBVTT - Benchmark\nX-TIMESTAMP-MAP=LOCAL:00:00:00.000,MPEGTS:0\n\n"
             "STYLE\n::cue { color: white }\n::cue(.yellow) { color: yellow }\n\n"]
    start = 0
    number = 0
    while written < size:
        number += 1
        start = (start + rng.randint(0, 4000)) % 35000000
        end = start + rng.randint(500, 6000)
        if number % 500 == 0:
            block.append("NOTE chapter %d, checked %s\nby the benchmark\n\n" % (number // 500, vtt_time(start)))
        name = "%d\n" % number if rng.random() < 0.3 else ""
        block.append("%s%s --> %s%s\n%s\n\n" % (
            name, vtt_time(start), vtt_time(end), rng.choice(VTT_SETTINGS), vtt_text(rng, start, end)))
        if len(block) >= 4000:
            data = "".join(block).encode("utf-8")
            out.write(data)
            written += len(data)
            block = []
    out.write("".join(block).encode("utf-8"))


def main():
    size = int(sys.argv[1]) * 1024 * 1024
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    out = sys.stdout.buffer
    kind = sys.argv[3] if len(sys.argv) > 3 else "ass"
    if kind == "srt":
        return subrip(size, rng, out)
    if kind == "vtt":
        return webvtt(size, rng, out)
    written = 0
    block = [header()]
    start = 0
    while written < size:
        start = (start + rng.randint(0, 4000)) % 35000000
        style = "Default" if rng.random() < 0.8 else "Sign"
        kind = "Dialogue" if rng.random() < 0.97 else "Comment"
        block.append("%s: %d,%s,%s,%s,,0,0,0,,%s\r\n" % (
            kind, rng.randint(0, 3), time_code(start), time_code(start + rng.randint(500, 6000)), style, text(rng)))
        if len(block) >= 2000:
            data = "".join(block).encode("utf-8")
            out.write(data)
            written += len(data)
            block = []
    out.write("".join(block).encode("utf-8"))


if __name__ == "__main__":
    main()
