#!/usr/bin/env bash
# Runs the README's test command as CI would on a fresh Debian 12 machine: in a
# minimal debootstrap root with nothing of the project's packages installed, in
# a fresh clone of this repository's HEAD, as root, with a bare environment.
# Prints the time from nothing installed to the last line. Needs root,
# debootstrap and the network to Debian's mirror.
# Usage: scripts/fresh-debian.sh WORK-DIR [MIRROR]
#   WORK-DIR holds the root (WORK-DIR/root) and a pristine copy of it
#   (WORK-DIR/root.tar), made on the first run and reused after.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 WORK-DIR [MIRROR]" >&2
    exit 2
fi
work=$(mkdir -p "$1" && cd "$1" && pwd)
mirror=${2:-http://deb.debian.org/debian}
repo=$(cd "$(dirname "$0")/.." && pwd)
root=$work/root

unmount_all() {
    local point
    for point in dev/shm dev/pts dev sys proc; do
        mountpoint -q "$root/$point" && umount -l "$root/$point" || true
    done
}
trap unmount_all EXIT

if [[ ! -f $work/root.tar ]]; then
    debootstrap --variant=minbase bookworm "$root" "$mirror"
    tar -C "$work" -cf "$work/root.tar" root
fi
unmount_all
rm -rf "$root"
tar -C "$work" -xf "$work/root.tar"

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount -t devpts devpts "$root/dev/pts" -o newinstance,ptmxmode=0666
mount -t tmpfs tmpfs "$root/dev/shm"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The local certificate authorities this machine's network needs (a proxy that
# inspects its traffic), as any machine on it has them; Debian's ca-certificates
# adds them to the root's store when the test command installs it.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
    mkdir -p "$root/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
git clone --quiet "$repo" "$root/root/quindor"

start=$(date +%s)
status=0
chroot "$root" /usr/bin/env -i HOME=/root CI=true \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /root/quindor && bash .ci/run' || status=$?
end=$(date +%s)
echo "fresh-debian: .ci/run ended with status $status after $(( (end - start) / 60 )) min $(( (end - start) % 60 )) s"
exit "$status"
