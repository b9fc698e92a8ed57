#!/bin/sh
# Rebuilds the artwork generator in a scratch directory and regenerates assets/.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT INT TERM

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel >/dev/null
mkdir -p "$root/assets"
QT_QPA_PLATFORM=offscreen "$build/quindor-artwork" "$root/assets"
