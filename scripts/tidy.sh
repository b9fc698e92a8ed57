#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over every C++ source of the
# project that the given configured builds compile (core/, ui/, tests/ and bench/;
# moc and resource output live in the build directory and are left out), every
# warning an error. A translation unit is checked once for each target (the
# compiler's machine, such as x86_64-linux-gnu or x86_64-w64-mingw32) it is built
# for: a build of a target already checked adds only the sources the earlier ones
# lack (the asan build adds tests/sanitizers/ to the ci build's). A source already
# checked for another target is checked again only where it, or a project header
# it includes, has code of its own for a platform (an #if on the platform's
# macro): the rest of the project's code reads the same to every target (the
# Windows build compiles the core, the shared window, the web page's C++ and
# their tests for MinGW-w64 too, for its tests under Wine: 16 sources, the
# heaviest tests among them). All files of all builds share one queue, the
# largest first, two at a time.
# Usage: scripts/tidy.sh [BUILD-DIR...]    (default build/ci)
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
source_dir=$PWD
(($# > 0)) || set -- build/ci
# The folders whose sources are checked, as alternatives of an extended regex.
folders='core|ui|tests|bench'

# Prints the compiler of a build's first compile command.
build_compiler() {
    sed -nE '/^ *"command": "/{s|^ *"command": "([^ "]+) .*|\1|p;q}' "$1/compile_commands.json"
}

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
    compiler=$(build_compiler "$build_dir")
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

# The project's headers, by the paths an #include "..." may name them with: for
# ui/qt/MainFrm.h, MainFrm.h, qt/MainFrm.h and ui/qt/MainFrm.h.
declare -A project_header
while read -r header; do
    name=$header
    while :; do
        project_header[$name]+="$source_dir/$header "
        [[ $name == */* ]] || break
        name=${name#*/}
    done
done < <(find core ui tests bench -name '*.h' | sort)

# Whether the source FILE, or a project header it includes (directly or not),
# has code of its own for some platforms only. A header is taken by its path as
# written; a name two headers share counts for both.
has_platform_code() {
    local -a pending=("$1")
    local -A visited=()
    local file included
    while ((${#pending[@]})); do
        file=${pending[-1]}
        unset 'pending[-1]'
        [[ -z ${visited[$file]:-} ]] || continue
        visited[$file]=1
        grep -qE '^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*(_WIN32|_WIN64|__MINGW|_MSC_VER|__linux__|__APPLE__|__wasm|__EMSCRIPTEN__)' \
            "$file" && return 0
        while read -r included; do
            # shellcheck disable=SC2206 # the paths hold no spaces
            pending+=(${project_header[$included]:-})
        done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
    done
    return 1
}

# The queue: for each file to check, its build's number and the file.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
declare -A checked seen
queue=()
number=0
for build_dir in "$@"; do
    number=$((number + 1))
    compile_commands=$build_dir/compile_commands.json
    if [[ ! -r $compile_commands ]]; then
        echo "tidy: $compile_commands not found: configure $build_dir first" >&2
        exit 2
    fi
    target=$("$(build_compiler "$build_dir")" -dumpmachine)
    # Read by each check of this build: its directory, then its extra arguments.
    {
        echo "$build_dir"
        cross_arguments "$build_dir"
    } >"$work/build-$number"
    mapfile -t files < <(sed -nE "s#^ *\"file\": \"(${source_dir}/(${folders})/[^\"]+\\.cpp)\",?\$#\\1#p" \
        "$compile_commands" | sort -u)
    if ((${#files[@]} == 0)); then
        echo "tidy: no sources to check in $compile_commands" >&2
        exit 1
    fi
    added=0
    for file in "${files[@]}"; do
        [[ -z ${checked[$target $file]:-} ]] || continue
        checked[$target $file]=1
        [[ -n ${seen[$file]:-} ]] && ! has_platform_code "$file" && continue
        seen[$file]=1
        queue+=("$(stat -c %s "$file") $number $file")
        added=$((added + 1))
    done
    echo "tidy: checking $added files of $build_dir for $target" \
        "($((${#files[@]} - added)) more already checked)"
done

# Each file's report is printed whole, so the two parallel runs do not interleave.
# The file comes last: clang-tidy takes options and sources in any order.
printf '%s\n' "${queue[@]}" | sort -k1,1nr | while read -r _ number file; do
    printf '%s\0%s\0' "$work/build-$number" "$file"
done | xargs -0 -n2 -P2 bash -c '
    mapfile -t build <"$1"
    report=$(clang-tidy-14 -p "${build[0]}" --quiet --warnings-as-errors="*" "${build[@]:1}" "$2" 2>&1)
    status=$?
    report=$(printf "%s\n" "$report" | grep -vE "^[0-9]+ warnings? generated\.\$")
    [[ -z $report ]] || printf "%s\n" "$report"
    exit $status' tidy || {
    echo "tidy: FAIL: the findings above are errors" >&2
    exit 1
}
echo "tidy: clean"
