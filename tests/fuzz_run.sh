#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from the committed seeds (and the
# shared corpus of real scripts where it is present); fails on any finding.
set -euo pipefail
build=${1:?usage: fuzz_run.sh BUILD_FOLDER [SECONDS_PER_TARGET]}
seconds=${2:-30}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for target in time_code event_line script_pass subrip_pass webvtt_pass line_reader shift_table alignment avi_header; do
    mkdir -p "$work/$target"
    seeds=("$top/fuzz/seeds/$target")
    if [[ $target == *_pass ]] && [ -d "$top/../shared/corpus" ]; then
        seeds+=("$top/../shared/corpus")
    fi
    log="$work/$target.log"
    if (cd "$work" && "$build/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -print_final_stats=1 "$work/$target" "${seeds[@]}") >"$log" 2>&1; then
        result=ok
    else
        result=FAILED
        failed=1
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 || true
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    printf 'fuzz %-12s %10s executions in %ss: %s\n' "$target" "${runs:-?}" "$seconds" "$result"
done
exit $failed
