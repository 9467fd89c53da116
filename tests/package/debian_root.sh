#!/usr/bin/env bash
# Makes (once) and caches a clean Debian root of the given release (default: this machine's
# release, else bookworm) and prints its directory. The root is a minbase debootstrap with
# the package lists of the mirror this machine uses, plus the session bus daemon the
# installation test starts inside it; nothing else. Tests never write to it: they lay an
# overlay over it. The .deb files apt fetches are kept beside it, one folder per release.
# Usage: debian_root.sh CACHE_DIR [RELEASE]
set -euo pipefail
cache=$1
host_release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
release=${2:-${host_release:-bookworm}}
case $release in
  bookworm | trixie) ;;
  *) echo "debian_root.sh: no root for '$release' (bookworm or trixie)" >&2; exit 2 ;;
esac
base=$cache/$release-root
archives=$cache/apt-archives-$release
mkdir -p "$archives/partial"
exec 9>"$cache/lock-$release"
flock 9  # two test runs at once make it once
if [ -f "$base.stamp" ]; then
  echo "$base"
  exit 0
fi

# The mirror this machine installs from, else Debian's own.
here=$(cd "$(dirname "$0")" && pwd)
mirror=$("$here/apt_mirror.sh" debian)
security=$("$here/apt_mirror.sh" debian-security)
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
debootstrap --variant=minbase --cache-dir="$archives" "$release" "$root" "$mirror" \
  >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log" >&2; exit 1; }
cat >"$root/etc/apt/sources.list" <<SOURCES
deb ${mirror%/} $release main
deb ${mirror%/} $release-updates main
deb ${security%/} $release-security main
SOURCES
mount --bind "$archives" "$root/var/cache/apt/archives"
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
