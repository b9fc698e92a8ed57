#!/usr/bin/env bash
# Fails when a source of the game core, its services or what the windows share
# (the files directly in ui/) is compiled with a Qt include path, or when the
# core test program links a Qt library.
set -euo pipefail
source_dir=$1
compile_commands=$2
core_tests=$3

core_files="\"file\": \"${source_dir}/(core/[^\"]+|ui/[^/\"]+)\\.cpp\""
core_commands=$(grep -E '"command"|"file"' "$compile_commands" |
    grep -B1 -E "$core_files" | grep '"command"' || true)
if [[ -z $core_commands ]]; then
    echo "no compile commands found for the core sources" >&2
    exit 1
fi
echo "checked $(wc -l <<<"$core_commands") compile commands of the core, its services and the shared window"
if grep -qi 'qt' <<<"$core_commands"; then
    echo "a core source is compiled with Qt on its include path:" >&2
    grep -i 'qt' <<<"$core_commands" >&2
    exit 1
fi
if ldd "$core_tests" | grep -qi 'qt'; then
    echo "the core tests link Qt:" >&2
    ldd "$core_tests" | grep -i qt >&2
    exit 1
fi
echo "core builds and links without Qt"
