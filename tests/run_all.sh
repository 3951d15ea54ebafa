#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end suite, the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzz run
# (with clang) and a leak check (with valgrind). VAXLIM_FUZZ_SECONDS sets the
# fuzz time per target.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
passed=0
failed=0

stage() {
    local name=$1
    shift
    echo "=== $name"
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "=== $name: FAILED"
        failed=$((failed + 1))
    fi
}

suite() {
    local folder=$1
    shift
    cmake -S . -B "$folder" -DBUILD_TESTING=ON "$@" >/dev/null &&
        cmake --build "$folder" -j "$jobs" >/dev/null &&
        ctest --test-dir "$folder" --output-on-failure -j "$jobs"
}

fuzz() {
    CXX=clang++ cmake -S . -B build-fuzz -DVAXLIM_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null &&
        cmake --build build-fuzz -j "$jobs" >/dev/null &&
        bash tests/fuzz_run.sh "$PWD/build-fuzz" "${VAXLIM_FUZZ_SECONDS:-30}"
}

stage "unit and end-to-end tests" suite build
stage "the same under sanitizers" suite build-sanitize -DVAXLIM_SANITIZE=ON
if command -v clang++ >/dev/null; then
    stage "fuzzing" fuzz
else
    echo "=== fuzzing skipped: no clang++ (apt-get install clang libclang-rt-14-dev)"
fi
if command -v valgrind >/dev/null; then
    stage "leak check" bash tests/leak_check.sh build/vaxlim
else
    echo "=== leak check skipped: no valgrind (apt-get install valgrind)"
fi
echo "stages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
