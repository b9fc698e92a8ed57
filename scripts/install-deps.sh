#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those missing.
# Usage: scripts/install-deps.sh play|web|package|test
set -euo pipefail

# Building and playing the game.
build_packages=(cmake make g++ qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation2)
# The web edition: clang for wasm32-wasi with its C and C++ runtimes, LLVM's
# archiver (llvm-14: GNU ar cannot index wasm objects), and fontTools
# with Brotli, which subset the page's fonts (from the two font packages) to WOFF2.
web_packages=(
    cmake make g++ fonts-dejavu-core fonts-liberation2
    clang-14 lld-14 llvm-14 wasi-libc libc++-14-dev-wasm32 libc++abi-14-dev-wasm32
    libclang-rt-14-dev-wasm32 fonttools python3-brotli
)
# CPack's Debian package: dpkg-shlibdeps (dpkg-dev) and file find the libraries.
# The Windows cross build and its installer (CPack's NSIS generator runs makensis);
# Info-ZIP's zip packs the portable zip. In a git checkout git gives the last
# commit's time and the source archive (a fresh machine's checkout may come from
# elsewhere); a build from the unpacked source archive needs no git.
package_packages=(dpkg-dev file g++-mingw-w64-x86-64-posix nsis zip)
if [[ -e $(dirname "$0")/../.git ]]; then
    package_packages+=(git)
fi
test_packages=(
    # Test libraries, the window's end-to-end runs under Xvfb and their tools.
    googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils libx11-dev
    libxfixes-dev imagemagick procps
    # The desktop file and metainfo validators; GNOME's dark style for Qt.
    desktop-file-utils appstream qt6-gtk-platformtheme
    clang-tidy-14
    # Checks of the Debian package and the Windows zip; diffoscope shows where
    # two builds of a package differ.
    lintian unzip diffoscope
    # Wine, to run the Windows tests, the program and its installer (wine: the
    # wine command and winebrowser; fonts-wine: Tahoma, MS Sans Serif and the
    # caption buttons' Marlett).
    wine64 wine fonts-wine
    # The screen reader test (Orca on a private session bus with its
    # accessibility bus, under openbox) and keyboard play under Wayland (weston
    # nested in Xvfb, Qt's Wayland platform).
    orca at-spi2-core openbox dbus-daemon weston qt6-wayland
    # The web page's tests in real browsers, driven from Node; WebKit, the
    # engine of Safari and of every browser on an iPhone, as WebKitGTK's browser
    # with its WebDriver server (webkit2gtk-driver), on Xvfb under openbox.
    chromium firefox-esr webkit2gtk-driver nodejs
    # The check of the Markdown files' links.
    python3
)
# Debian's npm conflicts with a Node.js that bundles its own (NodeSource's): it
# is wanted only where no npm command is there.
if ! command -v npm >/dev/null; then
    test_packages+=(npm)
fi

# A player's desktop gets what the packages recommend. The package and test
# builds go without: the tests need none of it (a whole Wine desktop stack,
# LLVM's development files, Ghostscript, Mesa's drivers, a braille display's X
# client), and it would double the time a fresh machine spends installing.
install_options=(--no-install-recommends)
case ${1:-} in
    play)
        wanted=("${build_packages[@]}")
        install_options=()
        ;;
    web) wanted=("${web_packages[@]}") ;;
    package) wanted=("${build_packages[@]}" "${web_packages[@]}" "${package_packages[@]}") ;;
    test)
        wanted=("${build_packages[@]}" "${web_packages[@]}" "${package_packages[@]}"
            "${test_packages[@]}")
        ;;
    *) echo "usage: $0 play|web|package|test" >&2; exit 2 ;;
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
if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=()
if ((EUID != 0)); then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${install_options[@]}" \
    "${missing[@]}"
