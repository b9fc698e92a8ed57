#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over the sources of core/ and ui/,
# and of the Windows build's tests/win32/ and bench/windows/, that a configured build
# compiles, every warning an error, two files at a time.
# Usage: scripts/tidy.sh [BUILD-DIR...]    (default build/ci; several are checked in turn)
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source_dir=$PWD
(($# > 0)) || set -- build/ci
# The folders whose sources are checked, as alternatives of an extended regex.
# tests/win32/ and bench/windows/ are in only the Windows build.
folders='core|ui|tests/win32|bench/windows'

# Prints the extra clang-tidy arguments a build needs, one a line.
# A native build needs none. A cross build (MinGW-w64 for the windows preset) is
# parsed for its compiler's target with that compiler's own header folders, as the
# compiler itself lists them; GCC's private folders (include: its intrinsics, which
# clang cannot read; include-fixed: its patched C headers) give way to clang's own,
# which stand at the same place in the search order: the folders before them as
# -isystem, those after them as -idirafter.
cross_arguments() {
    local build_dir=$1 compiler target folder after=0
    grep -qs '^set(CMAKE_CROSSCOMPILING "TRUE")' "$build_dir"/CMakeFiles/*/CMakeSystem.cmake ||
        return 0
    # The compiler of the build's first compile command.
    compiler=$(sed -nE '/^ *"command": "/{s|^ *"command": "([^ "]+) .*|\1|p;q}' \
        "$build_dir/compile_commands.json")
    target=$("$compiler" -dumpmachine)
    echo "--extra-arg-before=--target=$target"
    echo "--extra-arg=-nostdlibinc"
    while read -r folder; do
        folder=$(realpath -m "$folder")
        if [[ $folder =~ /lib/gcc/[^/]+/[^/]+/include(-fixed)?$ ]]; then
            after=1
        elif ((after)); then
            echo "--extra-arg=-idirafter$folder"
        else
            echo "--extra-arg=-isystem$folder"
        fi
    done < <("$compiler" -v -E -x c++ /dev/null -o /dev/null 2>&1 |
        sed -n '/^#include <\.\.\.> search starts here:$/,/^End of search list\.$/s/^ //p')
    if ((!after)); then
        echo "tidy: $compiler lists no folder of GCC's own headers; its search order is unknown" >&2
        return 1
    fi
}

check_build() {
    local build_dir=$1 compile_commands=$1/compile_commands.json files extra_text extra=()
    if [[ ! -r $compile_commands ]]; then
        echo "tidy: $compile_commands not found: configure $build_dir first" >&2
        return 2
    fi
    # The project's own sources; moc and resource output live in the build directory.
    mapfile -t files < <(sed -nE "s#^ *\"file\": \"(${source_dir}/(${folders})/[^\"]+\\.cpp)\",?\$#\\1#p" \
        "$compile_commands" | sort -u)
    if ((${#files[@]} == 0)); then
        echo "tidy: no sources to check in $compile_commands" >&2
        return 1
    fi
    extra_text=$(cross_arguments "$build_dir")
    [[ -z $extra_text ]] || mapfile -t extra <<<"$extra_text"
    echo "tidy: checking ${#files[@]} files of $build_dir"

    # Each file's report is printed whole, so the two parallel runs do not interleave.
    # The file comes last: clang-tidy takes options and sources in any order.
    printf '%s\0' "${files[@]}" | xargs -0 -n1 -P2 sh -c '
        build_dir=$1
        shift
        report=$(clang-tidy-14 -p "$build_dir" --quiet --warnings-as-errors="*" "$@" 2>&1)
        status=$?
        report=$(printf "%s\n" "$report" | grep -vE "^[0-9]+ warnings? generated\.\$")
        [ -n "$report" ] && printf "%s\n" "$report"
        exit $status' tidy "$build_dir" "${extra[@]}" || {
        echo "tidy: FAIL: the findings above are errors" >&2
        return 1
    }
}

for build_dir; do
    check_build "$build_dir"
done
echo "tidy: clean"
