#!/usr/bin/env bash
# Makes (once) and caches a Debian root of the given release with everything scripts/setup
# installs there, and prints its directory. It starts from the clean root the package test
# uses and is made again when scripts/setup changes. Runs never write to it: they lay an
# overlay over it (run_in_root.sh).
# Usage: development_root.sh CACHE_DIR RELEASE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
cache=$1 release=$2
base=$("$repo/tests/package/debian_root.sh" "$cache" "$release")
key=$({ cat "$repo/scripts/setup" "$base.stamp"; } | sha256sum | cut -c1-16)
root=$cache/$release-development-$key
exec 9>"$cache/development-lock-$release"
flock 9
if [ -f "$root.stamp" ]; then
  echo "$root"
  exit 0
fi

work=$(mktemp -d "$cache/development.XXXXXX")
# Never remove through a mount that is still there (rm would reach the host's files).
cleanup() {
  local target
  for target in $(findmnt -rn -o TARGET | grep "^$work/" | sort -r); do
    umount "$target" 2>/dev/null || umount -l "$target" || true
  done
  findmnt -rn -o TARGET | grep -q "^$work/" || rm -rf "$work"
}
trap cleanup EXIT
cp -a "$base" "$work/root"
mount --bind "$cache/apt-archives-$release" "$work/root/var/cache/apt/archives"
mount -t proc proc "$work/root/proc"
mkdir -p "$work/root/tmp/verbaloom-setup"
cp "$repo/scripts/setup" "$work/root/tmp/verbaloom-setup/setup"
started=$SECONDS
echo "development root for $release: installing what scripts/setup names" >&2
chroot "$work/root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  /tmp/verbaloom-setup/setup >"$work/setup.log" 2>&1 || { tail -30 "$work/setup.log" >&2; exit 1; }
echo "development root for $release: ready after $((SECONDS - started)) s" >&2
rm -rf "$work/root/tmp/verbaloom-setup"
umount "$work/root/proc" "$work/root/var/cache/apt/archives"
rm -rf "$cache/$release"-development-*
mv "$work/root" "$root"
date -u +%s >"$root.stamp"  # written last: the root is complete
echo "$root"
