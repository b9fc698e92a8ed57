#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci

# The Debian package comes from its own optimised build (build/package), so it is
# built and checked here rather than by a CTest test: such a test would make every
# `ctest` of a development tree build and package a second tree.
scripts/package.sh
tests/package/check-package.sh build/package/quindor_*_amd64.deb

# Windows: the core, its services and their tests, cross-built with MinGW-w64 and
# run under Wine.
cmake --preset windows-core
cmake --build --preset windows-core
ctest --preset windows-core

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
