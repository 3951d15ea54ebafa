#!/usr/bin/env bash
# Installs Vaxlim the three ways a user would and runs what got installed:
# cmake --install into a scratch prefix, the .deb through dpkg -i (as root only:
# it installs into the system, and removes the package again if it was not there
# before), and the Windows zip, whose contents are listed. Lints both manual pages.
# Usage: tests/install_check.sh [linux build folder] [windows build folder]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
build_windows=${2:-build-windows}
sample=tests/fixtures/basic.ass
expected=tests/fixtures/basic.plus5.ass
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# A command that must succeed and print nothing on standard error.
quiet() {
    local errors=$scratch/errors status
    "$@" 2>"$errors"
    status=$?
    if [ $status -ne 0 ]; then
        fail "$* exited with $status"
        cat "$errors"
    elif [ -s "$errors" ]; then
        fail "$* warned"
        cat "$errors"
    fi
}

# A command that must succeed (cpack reports its steps on standard error).
must() {
    "$@"
    local status=$?
    [ $status -eq 0 ] || fail "$* exited with $status"
}

# Retimes the sample with the given program and compares with the expected bytes.
retime_sample() {
    local program=$1 output=$scratch/out.$RANDOM.ass
    "$program" "$sample" "$output" -t+0:00:05.00 >"$scratch/console" 2>&1
    local status=$?
    if [ $status -ne 0 ]; then
        fail "$program exited with $status"
        cat "$scratch/console"
    elif ! cmp -s "$output" "$expected"; then
        fail "$program wrote other bytes than $expected"
    else
        echo "ok: $program retimes $sample"
    fi
}

# man(1) of a page, with its errors; the text must hold the given words.
render_page() {
    local text=$1 words=$2 status
    shift 2
    LC_ALL=C.UTF-8 MANWIDTH=80 "$@" >"$text" 2>"$scratch/errors"
    status=$?
    if [ $status -ne 0 ]; then
        fail "$* exited with $status"
    elif [ -s "$scratch/errors" ]; then
        fail "$* warned"
        cat "$scratch/errors"
    elif ! grep -q "$words" "$text"; then
        fail "$* does not show '$words'"
    else
        echo "ok: $* ($(wc -l <"$text") lines)"
    fi
}

lint_pages() {
    local page before
    for page in "$build/man/vaxlim.1" "$build/man/ru/vaxlim.1"; do
        before=$failures
        [ -f "$page" ] || { fail "no $page"; continue; }
        grep -q "^\\.TH VAXLIM 1 .* \"vaxlim $version\"" "$page" || fail "$page does not say version $version"
        quiet groff -K utf8 -T utf8 -ww -z -man "$page"
        if command -v mandoc >/dev/null; then
            quiet mandoc -T lint -W warning "$page"
        fi
        [ $failures -eq $before ] && echo "ok: $page lints clean"
    done
}

from_build() {
    local prefix=$scratch/prefix
    quiet cmake --install "$build" --prefix "$prefix"
    retime_sample "$prefix/bin/vaxlim"
    render_page "$scratch/en.txt" "EXIT STATUS" man -l "$prefix/share/man/man1/vaxlim.1.gz"
    render_page "$scratch/ru.txt" "КОД ВОЗВРАТА" man -l "$prefix/share/man/ru/man1/vaxlim.1.gz"
    [ -f "$prefix/share/doc/vaxlim/copyright" ] || fail "no licence under $prefix"
}

debian_package() {
    local packages=$scratch/deb
    must cpack --config "$build/CPackConfig.cmake" -G DEB -B "$packages"
    local deb
    deb=$(ls "$packages"/vaxlim_*.deb 2>/dev/null | head -n 1)
    [ -n "$deb" ] || { fail "cpack made no .deb"; return; }
    echo "ok: $(basename "$deb")"
    dpkg-deb -f "$deb" Package Version Depends Recommends
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the .deb is not version $version"
    dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "the .deb does not depend on libc6"
    # A build that found libavformat's headers loads it at run time: a recommendation.
    if grep -q '^LIBAV_FOUND:INTERNAL=1$' "$build/CMakeCache.txt"; then
        dpkg-deb -f "$deb" Recommends | grep -q '^libavformat[0-9]' || fail "the .deb does not recommend libavformat"
        dpkg-deb -f "$deb" Recommends | grep -q 'libavcodec[0-9]' || fail "the .deb does not recommend libavcodec"
        dpkg-deb -f "$deb" Depends | grep -q 'libavformat\|libavcodec' && fail "the .deb depends on libavformat or libavcodec"
    fi
    # WebRTC's detector is loaded at run time too.
    dpkg-deb -f "$deb" Recommends | grep -q 'libwebrtc-audio-processing1' || fail "the .deb does not recommend libwebrtc-audio-processing1"
    dpkg-deb -f "$deb" Depends | grep -q 'webrtc' && fail "the .deb depends on WebRTC's library"
    local listing=$scratch/deb.list path
    dpkg-deb -c "$deb" >"$listing"
    for path in ./usr/bin/vaxlim ./usr/share/man/man1/vaxlim.1.gz ./usr/share/man/ru/man1/vaxlim.1.gz ./usr/share/doc/vaxlim/copyright; do
        grep -q " $path\$" "$listing" || fail "the .deb lacks $path"
    done

    if [ "$(id -u)" -ne 0 ]; then
        echo "=== dpkg -i skipped: it needs root"
        return
    fi
    local was_installed=no
    dpkg-query -W -f '${Status}' vaxlim 2>/dev/null | grep -q 'ok installed' && was_installed=yes
    # Minimal images tell dpkg to leave out manual pages; these two are the point here.
    if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/*; then
        echo "note: dpkg is told to leave out /usr/share/man; the pages of vaxlim are let in"
    fi
    quiet dpkg --path-include='/usr/share/man/*vaxlim.1.gz' -i "$deb"
    if [ "$(command -v vaxlim)" != /usr/bin/vaxlim ]; then
        fail "vaxlim on the path is '$(command -v vaxlim)', not /usr/bin/vaxlim"
    else
        retime_sample vaxlim
        render_page "$scratch/man-en.txt" "EXIT STATUS" man vaxlim
        render_page "$scratch/man-ru.txt" "КОД ВОЗВРАТА" man -L ru vaxlim
    fi
    if [ $was_installed = no ]; then
        quiet dpkg -r vaxlim
    fi
}

windows_zip() {
    if [ ! -f "$build_windows/CPackConfig.cmake" ] || [ ! -f "$build_windows/vaxlim.exe" ]; then
        echo "=== Windows zip skipped: no Windows build in $build_windows"
        return
    fi
    local packages=$scratch/zip
    must cpack --config "$build_windows/CPackConfig.cmake" -G ZIP -B "$packages"
    local zip
    zip=$(ls "$packages"/vaxlim-*-win64.zip 2>/dev/null | head -n 1)
    [ -n "$zip" ] || { fail "cpack made no zip"; return; }
    unzip -l "$zip" | tee "$scratch/zip.list"
    local name
    for name in vaxlim.exe README.txt LICENSES.txt; do
        grep -q " vaxlim-[0-9.]*-win64/$name\$" "$scratch/zip.list" || fail "the zip lacks $name"
    done
    echo "ok: $(basename "$zip") holds vaxlim.exe, README.txt and LICENSES.txt"
    # The exe is built with WebRTC's sources: their licence and patent grant go with it.
    local licences
    licences=$(unzip -p "$zip" "vaxlim-*-win64/LICENSES.txt" | tr -d '\r')
    grep -q "Copyright (c) 2011, The WebRTC project authors" <<<"$licences" || fail "LICENSES.txt lacks WebRTC's licence"
    grep -q "Additional IP Rights Grant (Patents)" <<<"$licences" || fail "LICENSES.txt lacks WebRTC's patent grant"
}

lint_pages
from_build
debian_package
windows_zip
[ $failures -eq 0 ]
