#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing.
# Usage: scripts/install-deps.sh play|test
set -euo pipefail

build_packages=(cmake make g++ qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation2)
test_packages=(googletest libgtest-dev libbenchmark-dev xvfb xdotool x11-utils libx11-dev imagemagick procps
    desktop-file-utils appstream)

case ${1:-} in
    play) wanted=("${build_packages[@]}") ;;
    test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
    *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=()
if ((EUID != 0)); then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
    "${missing[@]}"
