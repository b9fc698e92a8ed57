#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test. Each step says
# how long it took, so a slow run shows where its time went.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$SECONDS
step() {
    local name=$1 begun=$SECONDS
    shift
    echo "test: $name ..."
    "$@"
    echo "test: $name done in $((SECONDS - begun)) s ($((SECONDS - started)) s in all)"
}

# What the normal suite's build needs is installed first; that build then runs
# beside the rest of the packages (the browsers, Wine, the screen reader, the
# Windows and web tool chains: mostly downloading and unpacking), which it needs
# none of. The installing stays in front, where sudo can ask for a password.
step "build packages" scripts/install-deps.sh test-build

# Work that runs beside a step, each in a process group of its own (setsid), so
# that it ends, with everything it started, when the script ends.
#   start_beside NAME COMMAND...  starts it; its output goes to build/NAME.log
#                                 (spaces as dashes)
#   end_beside NAME STEP          waits for it, prints its output, and stops the
#                                 script when it failed
declare -A beside_pid beside_begun
end_background() {
    local pid
    for pid in "${beside_pid[@]}"; do
        # Not yet its own group when it has only just started: then it alone.
        kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    done
}
trap end_background EXIT
start_beside() {
    local name=$1
    shift
    mkdir -p build
    setsid "$@" >"build/${name// /-}.log" 2>&1 &
    beside_pid[$name]=$!
    beside_begun[$name]=$SECONDS
}
end_beside() {
    local name=$1 status=0
    wait "${beside_pid[$name]}" || status=$?
    unset "beside_pid[$name]"
    cat "build/${name// /-}.log"
    echo "test: $name done in $((SECONDS - beside_begun[$name])) s, beside the $2"
    ((status == 0)) || exit "$status"
}

# The web tests' Node packages (npm ci in the web build) come over the network
# too, once Node.js and the web tool chain are there.
start_beside "ci build" bash -c 'cmake --preset ci && cmake --build --preset ci'
step "test packages" eval 'scripts/install-deps.sh test &&
    cmake --preset web && cmake --build --preset web --target quindor_web_test_packages'
end_beside "ci build" "test packages"

# The packages come from optimised builds (build/package, and build/windows for
# Windows), so they are built and checked here rather than by a CTest test: such
# a test would make every `ctest` of a development tree build and package a
# second tree. They build beside the normal suite, which mostly waits for its X
# servers and the screen reader; no test there judges time. The rest of the
# Windows build (its tests and benchmarks, for the Windows steps) and of the web
# build (what the packages leave out) follow there.
start_beside "packages build" bash -c \
    'scripts/package.sh && cmake --build --preset windows && cmake --build --preset web'
step "ci tests" ctest --preset ci
end_beside "packages build" "ci tests"
step "Debian package check" tests/package/check-package.sh build/package/quindor_*_amd64.deb

# The Windows cross build's configuration first: clang-tidy reads its compile
# commands.
step "windows configure" cmake --preset windows

# Static analysis of every C++ source, core/, ui/, tests/ and bench/ (.clang-tidy),
# every warning an error: each source once for each target it is built for, over
# the compile commands of the ci build, of the Windows cross build, and of the
# sanitizer build (configured first, on the way) for the tests only it builds. It
# needs nothing but those (no build output), so it runs beside the web tests and
# the Windows build and tests, which mostly wait for the browsers, Wine and the X
# server.
start_beside clang-tidy bash -c \
    'cmake --preset asan >/dev/null && scripts/tidy.sh build/ci build/windows build/asan'

# The web edition: the site (already built by the packages step, so this mostly
# checks it is current) and its tests in headless Chromium and Firefox ESR,
# served on a loopback port.
step "web build" eval 'cmake --preset web && cmake --build --preset web'
step "web tests" ctest --preset web

# Windows: quindor.exe on the Win32 API with the core, its services and all their
# tests, cross-built with MinGW-w64 and run under Wine: in-process, and end to end
# on a private Xvfb (screenshots in build/windows/screenshots). Then the installer,
# in a fresh Wine prefix: silent install, start, silent uninstall.
step "windows build" cmake --build --preset windows
step "windows tests" ctest --preset windows
step "Windows installer check" tests/package/check-windows-installer.sh \
    build/package/quindor-*-win64.exe build/package/quindor-*-win64.zip \
    build/windows/tests/win32/quindor_probe.exe

end_beside clang-tidy "web and Windows tests"

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan): any finding fails its test, and every program checks for leaks
# at exit, with only the system libraries' leaks of tests/sanitizers/lsan.supp
# suppressed.
step "asan build" eval 'cmake --preset asan && cmake --build --preset asan'

# The packages once more, from the source archive unpacked in another folder and
# built without git: every artifact must come out byte for byte as in
# build/package, and the archive made again from its commit too. That build runs
# beside the sanitizer tests, which mostly wait for their X servers and the
# screen reader.
start_beside "reproducible packages" tests/package/check-reproducible.sh
step "asan tests" ctest --preset asan
end_beside "reproducible packages" "asan tests"
echo "test: PASS in $((SECONDS - started)) s"
