#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end suite, the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer and with the byte
# loops of the scans that other processors build, the Windows build
# under Wine (with mingw-w64 and wine), a bounded fuzz run (with clang, the targets
# side by side) and a leak check (with valgrind), and the install checks: cmake
# --install, the .deb (installed with dpkg -i when run as root) and the Windows zip,
# and both manual pages linted. VAXLIM_FUZZ_SECONDS sets the fuzz time per target.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
passed=0
failed=0

stage() {
    local name=$1 started=$SECONDS
    shift
    echo "=== $name"
    if "$@"; then
        passed=$((passed + 1))
        echo "=== $name: passed in $((SECONDS - started)) s"
    else
        echo "=== $name: FAILED in $((SECONDS - started)) s"
        failed=$((failed + 1))
    fi
}

suite() {
    local folder=$1
    shift
    cmake -S . -B "$folder" -DBUILD_TESTING=ON "$@" >/dev/null &&
        cmake --build "$folder" -j "$jobs" >/dev/null &&
        ctest --test-dir "$folder" --output-on-failure --no-tests=error -j "$jobs"
}

wine_program=/usr/lib/wine/wine64

# The Windows program's own unit tests run under Wine; then the end-to-end cases
# run against it through the Linux test runner.
windows() {
    export WINEDEBUG=-all HOME=${HOME:-/root}
    # One Wine server for all the runs, so parallel tests do not race to start it; a test
    # whose Wine fails to start gets one more try (a real failure fails twice).
    "$wine_program" wineboot --init >/dev/null 2>&1
    /usr/lib/wine/wineserver -p
    local status=0
    cmake -S . -B build-windows -DBUILD_TESTING=ON -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null &&
        cmake --build build-windows -j "$jobs" >/dev/null &&
        ctest --test-dir build-windows --output-on-failure --no-tests=error --repeat until-pass:2 -j "$jobs" &&
        cmake -S . -B build -DVAXLIM_WINDOWS_EXE="$PWD/build-windows/vaxlim.exe" >/dev/null &&
        ctest --test-dir build --output-on-failure --no-tests=error --repeat until-pass:2 -j "$jobs" -R '^windows[.]' ||
        status=1
    /usr/lib/wine/wineserver -k
    return $status
}

fuzz() {
    CXX=clang++ cmake -S . -B build-fuzz -DVAXLIM_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null &&
        cmake --build build-fuzz -j "$jobs" >/dev/null &&
        bash tests/fuzz_run.sh "$PWD/build-fuzz" "${VAXLIM_FUZZ_SECONDS:-30}"
}

stage "unit and end-to-end tests" suite build -DVAXLIM_WINDOWS_EXE=
stage "the same under sanitizers" suite build-sanitize -DVAXLIM_SANITIZE=ON
# Every build here is x86-64: the byte loops other processors get are built and tested by
# force, with char unsigned as on ARM.
stage "the byte loops of the scans" suite build-portable -DVAXLIM_WINDOWS_EXE= -DVAXLIM_PORTABLE_SCANS=ON \
    -DCMAKE_CXX_FLAGS=-funsigned-char
if command -v x86_64-w64-mingw32-g++-posix >/dev/null && [ -x "$wine_program" ]; then
    stage "the Windows build under Wine" windows
else
    echo "=== Windows build skipped: no mingw-w64 or wine (apt-get install g++-mingw-w64-x86-64 wine wine64)"
fi
if command -v groff >/dev/null && command -v man >/dev/null && command -v dpkg-shlibdeps >/dev/null &&
    command -v file >/dev/null && command -v unzip >/dev/null; then
    stage "install, the .deb and the Windows zip" bash tests/install_check.sh build build-windows
else
    echo "=== install checks skipped: no groff, man, dpkg-shlibdeps, file or unzip (apt-get install groff-base man-db dpkg-dev file unzip)"
fi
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
echo "stages: $passed passed, $failed failed, in $SECONDS s"
[ "$failed" -eq 0 ]
