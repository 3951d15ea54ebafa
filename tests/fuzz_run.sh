#!/usr/bin/env bash
# Runs every fuzz target for a bounded time from the committed seeds (and the
# shared corpus of real files for the passes), as many side by side as there are
# processors; fails on any finding. A new target is one more name in the list.
set -euo pipefail
build=${1:?usage: fuzz_run.sh BUILD_FOLDER [SECONDS_PER_TARGET]}
seconds=${2:-30}
targets=(
    time_code
    event_line
    script_pass
    subrip_pass
    webvtt_pass
    bracket_pass
    cue_shares
    line_reader
    shift_table
    alignment
    avi_header
    picture_packets
)
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
slots=$(nproc 2>/dev/null || echo 2)

# One target, one libFuzzer process; its status goes to a file, as a background job's is lost to wait -n.
fuzz_target() {
    local target=$1
    local seeds=("$top/fuzz/seeds/$target")
    if [[ $target == *_pass ]] && [ -d "$top/../shared/corpus" ]; then
        seeds+=("$top/../shared/corpus")
    fi
    mkdir -p "$work/$target/corpus"
    local status=0
    (cd "$work/$target" && "$build/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -print_final_stats=1 "$work/$target/corpus" "${seeds[@]}") >"$work/$target/log" 2>&1 || status=$?
    echo "$status" >"$work/$target/status"
}

running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$slots" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    fuzz_target "$target" &
    running=$((running + 1))
done
wait || true

failed=0
for target in "${targets[@]}"; do
    log="$work/$target/log"
    result=ok
    if [ "$(cat "$work/$target/status" 2>/dev/null)" != 0 ]; then
        result=FAILED
        failed=1
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 || true
        # the inputs that failed outlive the scratch folder
        mkdir -p "$build/fuzz-findings/$target"
        find "$work/$target" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) \
            -exec cp {} "$build/fuzz-findings/$target/" \;
        echo "its inputs are kept in $build/fuzz-findings/$target"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    printf 'fuzz %-12s %10s executions in %ss: %s\n' "$target" "${runs:-?}" "$seconds" "$result"
done
exit $failed
