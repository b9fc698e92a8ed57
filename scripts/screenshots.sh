#!/usr/bin/env bash
# Makes every picture of the game that the README shows and the web app
# manifest lists, from the real programs, into assets/screenshots/ (see
# docs/screenshots.md), each a game started at 25 with three years played:
#   linux.png       the Linux window (Qt, the ci build) under openbox on a
#                   private Xvfb, with its title bar       (screenshots/linux.sh)
#   linux-win.png   its win box over the window, once a year is won
#   windows.png     quindor.exe (the windows build) under Wine in a virtual
#                   desktop on a private Xvfb, at 96 dpi    (screenshots/windows.sh)
#   web.png         the site (the web build) in headless Chromium: the window
#                   on a desktop page                       (screenshots/web.mjs)
#   web-narrow.png  the page on a phone, 360 x 640 CSS px at 2x: the README's
#                   phone picture and the manifest's narrow screenshot
#   web-wide.png    the manifest's wide screenshot, 1280 x 720 px
# It first brings the builds it takes them from up to date (and configures a
# missing build tree): with the builds current that costs seconds. Every
# picture is cropped to its window (the phone's page: the whole screen) and
# stored with at most 256 colours, undithered, without time stamps.
#
# Usage: scripts/screenshots.sh [linux|windows|web]...  those editions' pictures (all without one)
#        scripts/screenshots.sh --look GAME OUTPUT_DIR   the Linux window on a light, a dark and a
#                                                        scaled desktop, for looking at, not committed
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ${1:-} == --look ]]; then
    shift
    exec scripts/screenshots/linux.sh --look "$@"
fi

editions=("$@")
((${#editions[@]})) || editions=(linux windows web)
for edition in "${editions[@]}"; do
    [[ $edition == @(linux|windows|web) ]] || {
        echo "usage: $0 [linux|windows|web]...   or   $0 --look GAME OUTPUT_DIR" >&2
        exit 2
    }
done

readonly pictures=assets/screenshots
started=$SECONDS
scripts/install-deps.sh test

# Configures PRESET when its build tree is new, then builds the targets named
# (all of the preset's when none).
build() {
    local preset=$1
    shift
    [[ -f build/$preset/CMakeCache.txt ]] || cmake --preset "$preset"
    if (($#)); then
        cmake --build --preset "$preset" --target "$@"
    else
        cmake --build --preset "$preset"
    fi
}

raw=$(mktemp -d "${TMPDIR:-/tmp}/quindor-pictures.XXXXXX")
trap 'rm -rf "$raw"' EXIT

for edition in "${editions[@]}"; do
    begun=$SECONDS
    case $edition in
        linux)
            build ci quindor
            scripts/screenshots/linux.sh build/ci/ui/qt/quindor "$raw"
            ;;
        windows)
            build windows quindor quindor_probe
            scripts/screenshots/windows.sh build/windows/ui/win32/quindor.exe \
                build/windows/tests/win32/quindor_probe.exe "$raw"
            ;;
        web)
            build web
            node scripts/screenshots/web.mjs build/web/site "$raw"
            ;;
    esac
    echo "screenshots: $edition done in $((SECONDS - begun)) s"
done

mkdir -p "$pictures"
for shot in "$raw"/*.png; do
    /usr/bin/convert "$shot" -strip +dither -colors 256 -define png:exclude-chunks=date,time \
        -define png:compression-level=9 "PNG8:$pictures/${shot##*/}"
    echo "$pictures/${shot##*/}: $(/usr/bin/identify -format '%w x %h px' "$pictures/${shot##*/}")," \
        "$(stat -c %s "$pictures/${shot##*/}") bytes"
done
echo "screenshots: done in $((SECONDS - started)) s"
