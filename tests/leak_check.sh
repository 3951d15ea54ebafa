#!/usr/bin/env bash
# A full run with each option under valgrind; any leak or memory error fails.
set -euo pipefail
vaxlim=$(realpath "${1:?usage: leak_check.sh PATH_TO_VAXLIM}")
top=$(cd "$(dirname "$0")/.." && pwd)
fixtures="$top/tests/fixtures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
check() {
    local name=$1
    shift
    if setsid valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
        --error-exitcode=99 "$vaxlim" "$@" </dev/null >"$work/console" 2>"$work/valgrind"; [ $? -ne 99 ]; then
        printf 'leak check %-10s clean\n' "$name"
    else
        printf 'leak check %-10s FAILED\n' "$name"
        cat "$work/valgrind"
        failed=1
    fi
}
check usage
check none "$fixtures/basic.ass" "$work/out.ass"
check -t "$fixtures/basic.ass" "$work/out.ass" -t-0:00:02.50
check -s "$fixtures/basic.ass" "$work/out.ass" "-s$fixtures/table-a.txt"
check -h "$fixtures/basic.ass" "$work/out.ass" "-h$fixtures/table-a-utf16le.txt"
check -f "$fixtures/basic.ass" "$work/out.ass" "-f+$fixtures/video/ntsc-100-frames.avi"
check utf-16 "$fixtures/utf16be-lf.ass" "$work/out.ass" -t+0:00:01.00
check -r "$fixtures/rate.ass" "$work/out.ass" -r24000/1001:25
check subrip "$fixtures/basic.srt" "$work/out.srt" -t-0:00:01.00
check webvtt "$fixtures/rate.vtt" "$work/out.vtt" -r25:23.976
# a folder: files side by side on threads, all against one reference read once
mkdir "$work/subs"
cp "$fixtures/basic.ass" "$fixtures/basic.srt" "$fixtures/utf16le-crlf.ass" "$fixtures/speech/cues.srt" "$work/subs/"
check folder "$work/subs" "$work/fixed" -t+0:00:01.00
check folder-a "$work/subs" "$work/synced" "-a$fixtures/speech/cues.srt"
check failure "$fixtures/missing.ass" "$work/out.ass"
check refused "$fixtures/basic.ass" "$work/out.ass" -t+0:00:01.00 -r25:23.976
exit $failed
