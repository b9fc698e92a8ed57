#!/usr/bin/env bash
# Checks that the packages are reproducible, and that the source archive gives
# the release: given build/package as scripts/package.sh made it in this
# checkout,
#   - the source archive, made again from the commit it names, must be byte for
#     byte the one in build/package;
#   - that archive, unpacked in another folder (build/reproduce/quindor-<version>)
#     and built there by its own scripts/package.sh, at another time, without
#     git and with SOURCE_DATE_EPOCH the commit's time (or the one set for both
#     builds), must give every other artifact byte for byte.
# The build from the archive finds a git on its PATH that only records being
# called, and GIT_DIR pointing nowhere: a call fails the check.
# When build/package was made from the checked-out commit and the working tree
# differs from it, its changes and new files are copied into the unpacked
# archive, so that both builds have the same sources; the check then shows the
# packages reproducible, and says that the archive alone was not built.
# Where an artifact differs, diffoscope shows where (without it, the first
# differing bytes are listed); the unpacked archive then stays for a closer look.
# Usage: check-reproducible.sh              build again, compare with build/package
#        check-reproducible.sh DIR1 DIR2    compare two package folders only; when
#                                           one was built from the unpacked source
#                                           archive (no archive of its own), the
#                                           other artifacts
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

# Compares the named artifacts of two folders byte for byte; shows where one
# differs and adds it to `differing`.
differing=()
compare() {
    local first=$1 second=$2 name
    shift 2
    for name in "$@"; do
        if cmp -s "$first/$name" "$second/$name"; then
            step "same: $name ($(stat -c %s "$first/$name") bytes)"
            continue
        fi
        differing+=("$name")
        echo "reproducible: DIFFERS: $name ($first and $second)" >&2
        if command -v diffoscope >/dev/null; then
            diffoscope --text - --text-color never --max-text-report-size "$largest_report" \
                "$first/$name" "$second/$name" >&2 || true
        else
            echo "(no diffoscope: the first differing bytes, offset and octal values)" >&2
            cmp -l "$first/$name" "$second/$name" 2>&1 | head -n 20 >&2 || true
        fi
    done
}

# Fails when any compared artifact differed.
conclude() {
    ((${#differing[@]} == 0)) || fail "${#differing[@]} artifact(s) differ: ${differing[*]}"
}

# The artifact names of a list but the source archive's: what a build from the
# unpacked source archive makes.
all_but_archive() { grep -v '\.tar\.gz$' || true; }

# Checks that two builds made the same artifacts, or the same but for the source
# archive (one built from the other's); prints the names both hold.
common_artifacts() {
    local listed=$1 other=$2
    if [[ $listed != "$other" ]]; then
        listed=$(all_but_archive <<<"$listed")
        [[ $listed == "$(all_but_archive <<<"$other")" ]] || fail "the two builds made different artifacts:
$(diff <(echo "$1") <(echo "$2"))"
        step "one build made no source archive (outside a git checkout): the archive is not compared" >&2
    fi
    echo "$listed"
}

if [[ $# -eq 2 ]]; then
    listed=$(artifacts_of "$1")
    other=$(artifacts_of "$2")
    listed=$(common_artifacts "$listed" "$other")
    mapfile -t names <<<"$listed"
    compare "$1" "$2" "${names[@]}"
    conclude
    step "PASS: every artifact is the same"
    exit 0
elif [[ $# -ne 0 ]]; then
    echo "usage: $0 [PACKAGE-DIR-1 PACKAGE-DIR-2]" >&2
    exit 2
fi

first=$root/build/package
work=$root/build/reproduce
[[ -f $first/SHA256SUMS ]] || fail "no build in $first: run scripts/package.sh first"
listed=$(artifacts_of "$first")
archive=$(grep '\.tar\.gz$' <<<"$listed") ||
    fail "no source archive in $first: it was not built in a git checkout"

rm -rf "$work"
mkdir -p "$work/archive"
# Unpacked whole first: get-tar-commit-id stops reading after the header, and
# the broken pipe would fail a pipeline under pipefail now and then.
gzip -dc "$first/$archive" >"$work/sources.tar" || fail "$first/$archive is no gzip archive"
commit=$(git get-tar-commit-id <"$work/sources.tar") || fail "$first/$archive names no commit"

step "making $archive again from $commit"
"$root/scripts/source-archive.sh" "$commit" "$work/archive/$archive"
compare "$first" "$work/archive" "$archive"

tar -C "$work" -xf "$work/sources.tar"
rm -f "$work/sources.tar"
unpacked=$work/${archive%.tar.gz}
[[ -d $unpacked ]] || fail "$archive holds no folder ${archive%.tar.gz}"

# What the second build was made from, as the verdict names it.
sources="the source archive"
if [[ $commit != "$(git -C "$root" rev-parse HEAD)" ]]; then
    step "build/package was made from $commit, before the last commit: that commit is built again"
else
    # Changed, deleted and new files (not ignored ones), as paths from the top.
    {
        git -C "$root" diff --name-only --no-renames -z HEAD
        git -C "$root" ls-files -z --others --exclude-standard
    } >"$work/changed"
    mapfile -d '' -t changed <"$work/changed"
    if ((${#changed[@]} > 0)); then
        step "the working tree differs from $commit: its ${#changed[@]} changed, deleted or new file(s) go into the unpacked archive too, so the archive itself is not what is built"
        sources="the source archive with the working tree's changes"
        present=()
        for name in "${changed[@]}"; do
            if [[ -e $root/$name || -L $root/$name ]]; then
                present+=("$name")
            else
                rm -f "$unpacked/$name"
            fi
        done
        if ((${#present[@]} > 0)); then
            printf '%s\0' "${present[@]}" |
                tar -C "$root" --null --files-from=- -cf - | tar -C "$unpacked" -xf -
        fi
    fi
fi

# The time the first build took: the one set for both, else the commit's, as
# scripts/package.sh takes it in a checkout.
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$root" show -s --format=%ct "$commit")}
export SOURCE_DATE_EPOCH

# A git that records every call and fails it, as a missing one would.
mkdir "$work/no-git"
git_calls=$work/git-calls
cat >"$work/no-git/git" <<EOF2
#!/bin/sh
echo "git \$*" >>'$git_calls'
echo "git: not available to a build from the source archive" >&2
exit 127
EOF2
chmod +x "$work/no-git/git"

log=$work/package.log
step "building from $sources in $unpacked without git, SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH (log: $log)"
begun=$SECONDS
if ! PATH=$work/no-git:$PATH GIT_DIR=$work/no-repository "$unpacked/scripts/package.sh" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "the build from $sources failed"
fi
step "built in $((SECONDS - begun)) s"
if [[ -e $git_calls ]]; then
    fail "the build from $sources ran git:
$(cat "$git_calls")"
fi

second=$unpacked/build/package
other=$(artifacts_of "$second")
[[ $other == "$(all_but_archive <<<"$listed")" ]] ||
    fail "the build from $sources made other artifacts than $first holds besides $archive:
$(diff <(all_but_archive <<<"$listed") <(echo "$other"))"
mapfile -t names <<<"$other"
compare "$first" "$second" "${names[@]}"
conclude
rm -rf "$work"
step "PASS: the source archive made again from $commit, and the packages built from $sources in another folder without git, are byte for byte those in $first"
