#!/usr/bin/env bash
# Makes (once) and caches a clean Debian 12 root for the installation test, and prints its
# directory. The root is a minbase debootstrap with the package lists of the mirror this
# machine uses, plus the session bus daemon the test starts inside it; nothing else. Tests
# never write to it: they lay an overlay over it. The .deb files apt fetches are kept
# beside it.
# Usage: debian_root.sh CACHE_DIR
set -euo pipefail
cache=$1
base=$cache/bookworm-root
mkdir -p "$cache/apt-archives/partial"
exec 9>"$cache/lock"
flock 9  # two test runs at once make it once
if [ -f "$base.stamp" ]; then
  echo "$base"
  exit 0
fi

# The mirror this machine installs from (one-line or deb822 sources), else Debian's own.
sources() { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true; }
mirror_for() {
  sources | grep -oE "(^deb|URIs:)[[:space:]]+(\[[^]]*\][[:space:]]+)?https?://[^[:space:]]*/$1/?([[:space:]]|$)" |
    grep -oE "https?://[^[:space:]]*" | head -1
}
mirror=$(mirror_for debian)
security=$(mirror_for debian-security)
mirror=${mirror:-http://deb.debian.org/debian}
security=${security:-http://deb.debian.org/debian-security}

work=$(mktemp -d "$cache/bootstrap.XXXXXX")
# Never remove through the bind of the archives (rm sees the same disk).
cleanup() {
  umount "$work/root/var/cache/apt/archives" 2>/dev/null || true
  findmnt -rn -o TARGET | grep -q "^$work/" || rm -rf "$work"
}
trap cleanup EXIT
root=$work/root
debootstrap --variant=minbase --cache-dir="$cache/apt-archives" bookworm "$root" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log" >&2; exit 1; }
cat >"$root/etc/apt/sources.list" <<SOURCES
deb ${mirror%/} bookworm main
deb ${mirror%/} bookworm-updates main
deb ${security%/} bookworm-security main
SOURCES
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
status=0
{
  chroot "$root" apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -qq --no-install-recommends \
      dbus-daemon dbus-bin
} >"$work/apt.log" 2>&1 || status=$?
umount "$root/var/cache/apt/archives"
[ $status -eq 0 ] || { tail -20 "$work/apt.log" >&2; exit 1; }
rm -rf "$base"
mv "$root" "$base"
date -u +%s >"$base.stamp"  # written last: the root is complete
echo "$base"
