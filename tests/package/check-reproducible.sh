#!/usr/bin/env bash
# Checks that the packages are reproducible: scripts/package.sh, run a second
# time in a fresh clone of the same commit in another folder (build/reproduce/quindor)
# and so at another time, must give every artifact that SHA256SUMS names byte
# for byte as the build in build/package did. Uncommitted changes of the working
# tree are carried into the clone, so that both builds have the same sources.
# Where an artifact differs, diffoscope shows where (without it, the first
# differing bytes are listed); the clone then stays for a closer look.
# Usage: check-reproducible.sh              build again, compare with build/package
#        check-reproducible.sh DIR1 DIR2    compare two package folders only
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
readonly largest_report=$((256 * 1024))

step() { echo "reproducible: $*"; }
fail() {
    echo "reproducible: FAIL: $*" >&2
    exit 1
}

# The artifact names a folder's SHA256SUMS lists, one a line, after checking
# that its files have those sums.
artifacts_of() {
    local dir=$1
    [[ -f $dir/SHA256SUMS ]] || fail "$dir has no SHA256SUMS"
    (cd "$dir" && sha256sum --check --strict --quiet SHA256SUMS >&2) ||
        fail "the files in $dir do not match its SHA256SUMS"
    sed -E 's/^[0-9a-f]{64} [ *]//' "$dir/SHA256SUMS"
}

# Compares the artifacts of two package folders; prints where they differ.
compare() {
    local first=$1 second=$2 names other name differing=()
    names=$(artifacts_of "$first")
    other=$(artifacts_of "$second")
    [[ $names == "$other" ]] || fail "the two builds made different artifacts:
$(diff <(echo "$names") <(echo "$other"))"
    while read -r name; do
        if cmp -s "$first/$name" "$second/$name"; then
            step "same: $name ($(stat -c %s "$first/$name") bytes)"
        else
            differing+=("$name")
        fi
    done <<<"$names"
    ((${#differing[@]} == 0)) && return 0

    for name in "${differing[@]}"; do
        echo "reproducible: DIFFERS: $name" >&2
        if command -v diffoscope >/dev/null; then
            diffoscope --text - --text-color never --max-text-report-size "$largest_report" \
                "$first/$name" "$second/$name" >&2 || true
        else
            echo "(no diffoscope: the first differing bytes, offset and octal values)" >&2
            cmp -l "$first/$name" "$second/$name" 2>&1 | head -n 20 >&2 || true
        fi
    done
    fail "${#differing[@]} artifact(s) differ between $first and $second: ${differing[*]}"
}

if [[ $# -eq 2 ]]; then
    compare "$1" "$2"
    step "PASS: every artifact is the same"
    exit 0
elif [[ $# -ne 0 ]]; then
    echo "usage: $0 [PACKAGE-DIR-1 PACKAGE-DIR-2]" >&2
    exit 2
fi

first=$root/build/package
work=$root/build/reproduce
clone=$work/quindor
[[ -f $first/SHA256SUMS ]] || fail "no build in $first: run scripts/package.sh first"

# A fresh clone at the commit the first build was made from (its source archive
# names it: a commit made since must not be taken for it), carrying the working
# tree's changes and new files when that commit is still the checked-out one.
rm -rf "$work"
mkdir -p "$work"
sources=("$first"/quindor-*[0-9].tar.gz)
[[ -f ${sources[0]} ]] || fail "no source archive in $first"
# Unpacked whole first: get-tar-commit-id stops reading after the header, and
# the broken pipe would fail a pipeline under pipefail now and then.
gzip -dc "${sources[0]}" >"$work/sources.tar" || fail "${sources[0]} is no gzip archive"
commit=$(git get-tar-commit-id <"$work/sources.tar") ||
    fail "${sources[0]} names no commit"
rm -f "$work/sources.tar"
git clone --quiet --no-checkout "$root" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"
if [[ $commit != "$(git -C "$root" rev-parse HEAD)" ]]; then
    step "the first build was made from $commit, before the last commit: that commit is built again"
else
    if ! git -C "$root" diff --quiet HEAD; then
        step "the working tree differs from $commit: its changes go into the clone too"
        git -C "$root" diff --binary HEAD | git -C "$clone" apply --binary
    fi
    (cd "$root" && git ls-files -z --others --exclude-standard) |
        tar -C "$root" --null --files-from=- -cf - | tar -C "$clone" -xf -
fi

step "building again in $clone (log: $work/package.log)"
begun=$SECONDS
if ! "$clone/scripts/package.sh" >"$work/package.log" 2>&1; then
    tail -n 40 "$work/package.log" >&2
    fail "the second build failed"
fi
step "second build in $((SECONDS - begun)) s"

begun=$SECONDS
compare "$first" "$clone/build/package"
step "compared in $((SECONDS - begun)) s"
rm -rf "$work"
step "PASS: a second build in another folder gave every artifact byte for byte"
