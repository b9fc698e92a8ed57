#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci

# The packages come from optimised builds (build/package, and build/windows for
# Windows), so they are built and checked here rather than by a CTest test: such
# a test would make every `ctest` of a development tree build and package a
# second tree.
scripts/package.sh
tests/package/check-package.sh build/package/quindor_*_amd64.deb

# Windows: quindor.exe on the Win32 API with the core, its services and all their
# tests, cross-built with MinGW-w64 and run under Wine: in-process, and end to end
# on a private Xvfb (screenshots in build/windows/screenshots). Then the installer,
# in a fresh Wine prefix: silent install, start, silent uninstall.
cmake --preset windows
cmake --build --preset windows
ctest --preset windows
tests/package/check-windows-installer.sh build/package/quindor-*-win64.exe \
    build/package/quindor-*-win64.zip build/windows/tests/win32/quindor_probe.exe

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (build/asan): any finding fails its test, and every program checks for leaks
# at exit, with only the system libraries' leaks of tests/sanitizers/lsan.supp
# suppressed.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

# Static analysis of core/ and ui/ (.clang-tidy) over the ci build's compile
# commands, every warning an error.
scripts/tidy.sh build/ci
