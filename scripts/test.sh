#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
cmake --preset ci
cmake --build --preset ci
ctest --preset ci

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
