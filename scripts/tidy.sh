#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over the sources of core/ and ui/
# that a configured build compiles, every warning an error, two files at a time.
# Usage: scripts/tidy.sh [BUILD-DIR]    (default build/ci)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${1:-build/ci}
compile_commands=$build_dir/compile_commands.json
if [[ ! -r $compile_commands ]]; then
    echo "tidy: $compile_commands not found: configure $build_dir first" >&2
    exit 2
fi

# The project's own sources; moc and resource output live in the build directory.
mapfile -t files < <(sed -nE "s|^ *\"file\": \"(${source_dir}/(core\|ui)/[^\"]+\\.cpp)\",?\$|\\1|p" \
    "$compile_commands" | sort -u)
if ((${#files[@]} == 0)); then
    echo "tidy: no sources of core/ or ui/ in $compile_commands" >&2
    exit 1
fi
echo "tidy: checking ${#files[@]} files of core/ and ui/"

# Each file's report is printed whole, so the two parallel runs do not interleave.
export build_dir
printf '%s\0' "${files[@]}" | xargs -0 -n1 -P2 sh -c '
    report=$(clang-tidy-14 -p "$build_dir" --quiet --warnings-as-errors="*" "$1" 2>&1)
    status=$?
    report=$(printf "%s\n" "$report" | grep -vE "^[0-9]+ warnings? generated\.\$")
    [ -n "$report" ] && printf "%s\n" "$report"
    exit $status' tidy || {
    echo "tidy: FAIL: the findings above are errors" >&2
    exit 1
}
echo "tidy: clean"
