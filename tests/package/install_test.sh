#!/usr/bin/env bash
# Installs the package into a clean Debian root of the release it was built for (its version
# says which: 1.2~deb13u1 is Debian 13's) with apt-get, which must pull in every dependency
# by itself, and runs it there under Xvfb with a session bus of its own: the
# program starts from /usr/bin/verbaloom and shows its window; verbaloom-send hands text over
# and the bus starts the program from the installed service file; --version answers while
# it runs; the autostart entry the settings window writes validates.
# Needs root. Skipped (77) when it cannot run here, except in CI, where that is a failure.
# Usage: install_test.sh DEB_DIR WORK_DIR VERSION PACKAGE_VERSION
set -euo pipefail
debs=$1 work=$(realpath -m "$2") version=$3 package_version=$4
here=$(cd "$(dirname "$0")" && pwd)
trap 'echo "install test: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
id=app.verbaloom.Verbaloom

skip() {
  if [ "${CI:-}" = true ]; then
    echo "install test cannot run: $*" >&2
    exit 1
  fi
  echo "skipped: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "needs root for debootstrap, chroot and bind mounts"
for tool in debootstrap chroot Xvfb openbox xdotool xwininfo desktop-file-validate flock; do
  command -v "$tool" >/dev/null || PATH=$PATH:/usr/sbin:/sbin command -v "$tool" >/dev/null ||
    skip "no $tool"
done
export PATH=$PATH:/usr/sbin:/sbin
deb=$(ls "$debs"/verbaloom_"$package_version"_amd64.deb)
case $package_version in
  *~deb12u*) release=bookworm ;;
  *~deb13u*) release=trixie ;;
  *) release= ;;  # built elsewhere: the root of this machine's release
esac

cache=${VERBALOOM_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/verbaloom}
started=$SECONDS
base=$("$here/debian_root.sh" "$cache" ${release:+"$release"}) ||
  skip "no Debian ${release:-clean} root (no network for debootstrap?)"
release=$(basename "$base" -root)
# One installation test at a time on this machine: they share the cached roots.
exec 8>"$cache/install.lock"
flock 8
echo "root ready after $((SECONDS - started)) s"

root=$work/root
# Binds of the same disk look like one file system to rm: never remove through a mount
# that is still there (it would reach the host's /tmp).
remove_work() {
  local target
  for target in $(findmnt -rn -o TARGET | grep "^$work/" | sort -r); do
    umount -R "$target" 2>/dev/null || umount -lR "$target" || true
  done
  if findmnt -rn -o TARGET | grep -q "^$work/"; then
    echo "mounts left under $work; not removing it" >&2
    return 1
  fi
  rm -rf "$work"
}
remove_work
mkdir -p "$work"
run=$(mktemp -d /tmp/verbaloom-install.XXXXXX)  # /tmp is shared with the root
mkdir "$root" "$work/upper" "$work/overlay-work"
pids=()
# Everything this test started: the processes it keeps, and any process living in the root
# (the program the bus started, helpers).
processes_in_root() {
  local proc
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ] && echo "${proc#/proc/}"
  done
  return 0
}
cleanup() {
  # shellcheck disable=SC2046
  kill "${pids[@]}" $(processes_in_root) 2>/dev/null || true
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  for _ in $(seq 50); do [ -z "$(processes_in_root)" ] && break; sleep 0.1; done
  # shellcheck disable=SC2046
  kill -9 $(processes_in_root) 2>/dev/null || true
  remove_work || true
  rm -rf "$run"
}
trap cleanup EXIT
bind() {
  mkdir -p "$root/$2"
  mount --rbind "$1" "$root/$2"
  mount --make-rslave "$root/$2"
}
# A root where this package's dependencies were once installed from the clean root by
# apt-get itself: as long as the package asks for the same dependencies, starting from it
# proves the same and skips unpacking them again. Keyed by the dependency fields and the
# clean root it was made from. Either lies read-only under an overlay that the test
# throws away.
key=$({ dpkg-deb --field "$deb" Depends Pre-Depends Recommends; cat "$base.stamp"; } |
  sha256sum | cut -c1-16)
snapshot=$cache/$release-with-dependencies-$key
lower=$base
if [ -f "$snapshot.stamp" ]; then
  lower=$snapshot
  echo "starting from the root with the dependencies installed ($snapshot)"
fi
mount -t overlay overlay \
  -o "lowerdir=$lower,upperdir=$work/upper,workdir=$work/overlay-work" "$root"
bind /proc proc
bind /dev dev
bind /tmp tmp
bind "$cache/apt-archives-$release" var/cache/apt/archives
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
cp "$deb" "$run/"
echo "root mounted after $((SECONDS - started)) s"

# Package lists from the cache may be older than the mirror: refresh them once when apt
# cannot find what they name.
install_package() {
  # The root is thrown away after the test: dpkg need not sync every file it unpacks.
  DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -q --no-install-recommends \
    -o Dpkg::Options::=--force-unsafe-io "$run/$(basename "$deb")"
}
if ! install_package >"$work/apt.log" 2>&1; then
  chroot "$root" apt-get update -qq >>"$work/apt.log" 2>&1 || true
  install_package >>"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log" >&2; exit 1; }
fi
echo "package installed after $((SECONDS - started)) s"
if [ "$lower" = "$base" ]; then
  # Kept without the package itself, which is installed again from the snapshot at once.
  chroot "$root" dpkg --remove verbaloom >>"$work/apt.log" 2>&1
  rm -rf "$cache/$release"-with-dependencies-*
  mkdir "$snapshot"
  tar -C "$root" --exclude=./proc/* --exclude=./dev/* --exclude=./tmp/* \
    --exclude=./var/cache/apt/archives/* -cf - . | tar -C "$snapshot" -xf -
  cp "$base.stamp" "$snapshot.stamp"
  install_package >>"$work/apt.log" 2>&1 || { tail -30 "$work/apt.log" >&2; exit 1; }
  echo "root with the dependencies kept after $((SECONDS - started)) s"
fi

# The display and the window manager run outside; the bus runs inside, so that it starts
# the program the package installed.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$run/display" 2>"$run/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.1; done
display=:$(cat "$run/display")
export DISPLAY=$display
openbox >/dev/null 2>&1 &
pids+=($!)

home=/root
config=$home/.config
# The version list comes from a loopback server naming this version, and the services
# point at a closed loopback port: no test reaches the network.
mkdir -p "$run/www"
cat >"$run/www/tq.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict><key>current version</key><string>$version</string><key>isReview</key><false/></dict>
</plist>
PLIST
python3 -c '
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.HTTPServer(("127.0.0.1", 0), handler)
print(server.server_port, flush=True)
server.serve_forever()' "$run/www" >"$run/port" 2>"$run/server.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$run/port" ] && break; sleep 0.1; done
closed=http://127.0.0.1:9
mkdir -p "$root$config/Verbaloom"
cat >"$root$config/Verbaloom/defaults.json" <<JSON
{"version list": "http://127.0.0.1:$(cat "$run/port")/tq.plist",
 "endpoint google": "$closed", "endpoint yandex translate": "$closed",
 "endpoint yandex dictionary": "$closed", "endpoint microsoft": "$closed",
 "endpoint promt": "$closed"}
JSON
bus=unix:path=$run/bus
inside() {
  chroot "$root" env -i PATH=/usr/bin:/bin HOME=$home XDG_CONFIG_HOME=$config \
    XDG_RUNTIME_DIR="$run" DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$bus" LANG=C.UTF-8 "$@"
}
# For `inside_exec ... &`: the process started is the one $! names.
inside_exec() {
  exec chroot "$root" env -i PATH=/usr/bin:/bin HOME=$home XDG_CONFIG_HOME=$config \
    XDG_RUNTIME_DIR="$run" DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$bus" LANG=C.UTF-8 "$@"
}
inside_exec dbus-daemon --session --nofork --address="$bus" 2>"$run/bus.log" &
pids+=($!)
for _ in $(seq 100); do [ -S "$run/bus" ] && break; sleep 0.1; done

fail=0
# The window of a program running from the installed root (not the build tree).
wait_window() {
  local window pid
  for _ in $(seq 300); do
    for window in $(xdotool search --onlyvisible --class verbaloom 2>/dev/null); do
      pid=$(xdotool getwindowpid "$window" 2>/dev/null) || continue
      if [ "$(readlink "/proc/$pid/exe")" = "$root/usr/bin/verbaloom" ]; then
        echo "$window $pid"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}
stop_program() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
}

# 1. Started from /usr/bin/verbaloom, it shows its window.
inside_exec /usr/bin/verbaloom >"$run/program.log" 2>&1 &
if found=$(wait_window); then
  read -r window pid <<<"$found"
  echo "started from /usr/bin/verbaloom: window $window"
  stop_program "$pid"
else
  echo "the installed program showed no window:" >&2
  cat "$run/program.log" >&2
  fail=1
fi

# 2. verbaloom-send with no program running: the bus starts it from the service file.
if ! echo "installed" | inside /usr/bin/verbaloom-send; then
  echo "verbaloom-send did not hand the text over" >&2
  cat "$run/bus.log" >&2
  fail=1
fi
if found=$(wait_window); then
  read -r window pid <<<"$found"
  echo "started by the bus for verbaloom-send: window $window"
else
  echo "the bus did not start the program from the service file" >&2
  cat "$run/bus.log" >&2
  fail=1
  pid=
fi

# 3. --version while an instance runs.
got=$(inside /usr/bin/verbaloom --version | head -1) || true
[ "$got" = "verbaloom $version" ] || { echo "--version printed '$got'" >&2; fail=1; }
got=$(inside /usr/bin/verbaloom-send --version | head -1) || true
[ "$got" = "verbaloom-send $version" ] || { echo "verbaloom-send --version printed '$got'" >&2; fail=1; }

# 4. "Start at login" in the settings window writes an entry that validates.
entry=$root$config/autostart/$id.desktop
if [ -n "$pid" ]; then
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+comma
  settings=
  for _ in $(seq 100); do
    settings=$(xdotool search --onlyvisible --name '^Settings$' 2>/dev/null | head -1) || true
    [ -n "$settings" ] && break
    sleep 0.1
  done
  if [ -z "$settings" ]; then
    echo "the settings window did not open" >&2
    fail=1
  else
    xdotool windowactivate --sync "$settings" 2>/dev/null || xdotool windowfocus --sync "$settings"
    xdotool key --clearmodifiers alt+s
    for _ in $(seq 100); do [ -f "$entry" ] && break; sleep 0.1; done
    if [ ! -f "$entry" ]; then
      echo "no autostart entry after switching Start at login on" >&2
      fail=1
    else
      desktop-file-validate "$entry" || { echo "the autostart entry does not validate" >&2; fail=1; }
      grep -qx "Exec=/usr/bin/verbaloom --autostart" "$entry" ||
        { echo "the autostart entry starts something else:" >&2; cat "$entry" >&2; fail=1; }
      echo "autostart entry written and valid"
    fi
  fi
  stop_program "$pid"
fi
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail=1
echo "done after $((SECONDS - started)) s"
exit $fail
