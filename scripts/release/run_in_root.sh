#!/usr/bin/env bash
# Runs a command of this checkout (scripts/test, scripts/package, ...) inside a cached clean
# root of a Debian release, so that one machine builds and tests for both releases. The
# root (development_root.sh) lies read-only under an overlay thrown away afterwards; the
# checkout is bound at its own path, and the build folder is <build>-<release>
# (VERBALOOM_BUILD_DIR, default build), kept in the checkout between runs. /proc, /sys,
# /dev, a private /dev/shm, /run and /tmp are mounted for the tests (the end-to-end tests
# start displays, buses and compositors, some as a user of their own); every mount is
# removed when the command ends, however it ends.
# Needs root (debootstrap, chroot, mounts).
# Usage: run_in_root.sh RELEASE COMMAND [ARGUMENTS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
release=${1:?release (bookworm, trixie)}
shift
case $release in
  bookworm | trixie) ;;
  *) echo "no root for '$release': bookworm or trixie" >&2; exit 2 ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "a run in the $release root needs root (chroot, mounts)" >&2; exit 1; }
export PATH=$PATH:/usr/sbin:/sbin
build=${VERBALOOM_BUILD_DIR:-build}
case $build in
  /*) echo "VERBALOOM_BUILD_DIR must be relative to the checkout for a run in a root" >&2; exit 2 ;;
esac

cache=${VERBALOOM_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/verbaloom}
mkdir -p "$cache"
started=$SECONDS
lower=$("$here/development_root.sh" "$cache" "$release")
echo "$release root ready after $((SECONDS - started)) s" >&2

work=$(mktemp -d "$cache/run-$release.XXXXXX")
root=$work/root
# Every process whose root is this root or a root inside it (the package test chroots again).
processes_in_root() {
  local proc
  for proc in /proc/[0-9]*; do
    case $(readlink "$proc/root" 2>/dev/null) in
      "$root" | "$root"/*) echo "${proc#/proc/}" ;;
    esac
  done
  return 0
}
# Binds of the same disk look like one file system to rm: never remove through a mount
# that is still there.
cleanup() {
  local status=$? target
  # shellcheck disable=SC2046
  kill $(processes_in_root) 2>/dev/null || true
  for _ in $(seq 50); do [ -z "$(processes_in_root)" ] && break; sleep 0.1; done
  # shellcheck disable=SC2046
  kill -9 $(processes_in_root) 2>/dev/null || true
  for target in $(findmnt -rn -o TARGET | grep "^$work/" | sort -r); do
    umount "$target" 2>/dev/null || umount -l "$target" 2>/dev/null || true
  done
  umount -R "$root" 2>/dev/null || true
  if findmnt -rn -o TARGET | grep -q "^$work/"; then
    echo "mounts left under $work; not removing it" >&2
  else
    rm -rf "$work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

mkdir "$root" "$work/upper" "$work/overlay-work" "$work/tmp"
chmod 1777 "$work/tmp"
mount -t overlay overlay -o "lowerdir=$lower,upperdir=$work/upper,workdir=$work/overlay-work" "$root"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
mount -t tmpfs -o mode=755,nosuid,nodev run "$root/run"
mount --bind "$work/tmp" "$root/tmp"
mkdir -p "$root$repo"
mount --bind "$repo" "$root$repo"
# The package test inside makes and caches its own clean root of this release here.
mkdir -p "$root/root/.cache/verbaloom"
mount --bind "$cache" "$root/root/.cache/verbaloom"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# Only what the command needs from the caller: the terminal, CI's flag, the options the
# scripts read. Nothing from the caller's desktop session.
pass=()
for name in TERM CI VERBALOOM_FUZZ_JOBS ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
  [ -n "${!name:-}" ] && pass+=("$name=${!name}")
done
# Waited for in the background: bash runs a signal's trap only once the foreground command
# has ended, and a stop must end the run (and remove its mounts) at once.
status=0
chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root \
  LANG=C.UTF-8 VERBALOOM_BUILD_DIR="$build-$release" "${pass[@]}" \
  /bin/bash -c 'cd "$1" && shift && exec "$@"' run "$repo" "$@" &
wait $! || status=$?
exit "$status"
