#!/bin/sh
# Rebuilds the artwork generator in a scratch directory and regenerates assets/.
# Needs Qt 6 Gui and Svg development files (Debian: qt6-base-dev, qt6-svg-dev), cwebp
# (Debian: webp) and pngquant. Only people redrawing the artwork run this, never CI, so
# scripts/install-deps.sh lists none of them.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT INT TERM

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel 2 >/dev/null
mkdir -p "$root/assets"
QT_QPA_PLATFORM=offscreen "$build/quindor-artwork" "$root/assets" "$build/masters"
# The web page's banner as WebP, which browsers decode from a third of the
# JPEG's bytes; made from the lossless masters, not from the JPEGs.
for name in banner banner@2x; do
    cwebp -quiet -q 75 -m 6 -metadata none "$build/masters/$name.png" -o "$root/assets/$name.webp"
done
# The web app's install icons, which a phone fetches on its first visit, and
# iOS's home-screen icon, in a palette of their own: a third of the bytes, and no
# colour a viewer can tell.
for icon in flag-maskable-192 flag-maskable-512 flag-touch-180; do
    pngquant --quality 85-98 --speed 1 --strip --force \
        --output "$root/assets/icons/$icon.png" "$root/assets/icons/$icon.png"
done
