#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing.
# Usage: scripts/install-deps.sh play|package|test
set -euo pipefail

build_packages=(cmake make g++ qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation2)
test_packages=(googletest libgtest-dev libbenchmark-dev xvfb xdotool x11-utils libx11-dev imagemagick procps
    desktop-file-utils appstream
    libxfixes-dev qt6-gtk-platformtheme
    clang-tidy-14)
# CPack's Debian packages: dpkg-shlibdeps (dpkg-dev) and file find the libraries.
package_packages=(dpkg-dev file)
# Checks the Debian package and the Windows zip.
package_test_packages=(lintian unzip)
# The Windows cross build and its installer (CPack's NSIS generator runs
# makensis), installed without their recommendations.
lean_package_packages=(g++-mingw-w64-x86-64-posix nsis)
# Wine, to run the Windows tests, the program and its installer (wine: the wine
# command and winebrowser; fonts-wine: Tahoma, MS Sans Serif and the caption
# buttons' Marlett), installed without their recommendations, which would bring
# a whole Wine desktop stack.
lean_test_packages=(wine64 wine fonts-wine)
# The screen reader test (Orca on a private session bus with its accessibility
# bus, under openbox) and keyboard play under Wayland (weston nested in Xvfb, Qt's
# Wayland platform), installed without their recommendations (a braille
# display's X client, Mesa's drivers), which the tests do without.
lean_desktop_test_packages=(orca at-spi2-core openbox dbus-daemon weston qt6-wayland)

lean=()
case ${1:-} in
    play) wanted=("${build_packages[@]}") ;;
    package)
        wanted=("${build_packages[@]}" "${package_packages[@]}")
        lean=("${lean_package_packages[@]}")
        ;;
    test)
        wanted=("${build_packages[@]}" "${test_packages[@]}" "${package_packages[@]}"
            "${package_test_packages[@]}")
        lean=("${lean_package_packages[@]}" "${lean_test_packages[@]}"
            "${lean_desktop_test_packages[@]}")
        ;;
    *) echo "usage: $0 play|package|test" >&2; exit 2 ;;
esac

# Prints those of the given packages that are not installed, one a line.
not_installed() {
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            echo "$package"
        fi
    done
}
mapfile -t missing < <(not_installed "${wanted[@]}")
mapfile -t missing_lean < <(not_installed "${lean[@]}")
if ((${#missing[@]} + ${#missing_lean[@]} == 0)); then
    exit 0
fi

echo "Installing missing packages: ${missing[*]} ${missing_lean[*]}"
sudo=()
if ((EUID != 0)); then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
if ((${#missing[@]} > 0)); then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq \
        "${missing[@]}"
fi
if ((${#missing_lean[@]} > 0)); then
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing_lean[@]}"
fi
