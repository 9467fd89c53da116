#!/usr/bin/env bash
# What the package holds and what it depends on.
# Usage: check_package.sh OUT_DIR PACKAGE_VERSION
set -euo pipefail
out=$1 version=$2
deb=$out/verbaloom_${version}_amd64.deb
[ -f "$deb" ] || { echo "no $deb" >&2; ls "$out" >&2; exit 1; }
contents=$(dpkg-deb --contents "$deb")
fail=0

id=app.verbaloom.Verbaloom
for file in \
  ./usr/bin/verbaloom \
  ./usr/bin/verbaloom-send \
  ./usr/libexec/verbaloom/verbaloom-fetch \
  ./usr/libexec/verbaloom/verbaloom-captcha \
  ./usr/share/applications/$id.desktop \
  ./usr/share/metainfo/$id.metainfo.xml \
  ./usr/share/icons/hicolor/scalable/apps/$id.svg \
  ./usr/share/dbus-1/services/$id.service \
  ./usr/share/gnome-shell/extensions/verbaloom@verbaloom.app/metadata.json \
  ./usr/share/gnome-shell/extensions/verbaloom@verbaloom.app/extension.js \
  ./usr/share/gnome-shell/extensions/verbaloom@verbaloom.app/bridge.js \
  ./usr/share/man/man1/verbaloom.1.gz \
  ./usr/share/man/man1/verbaloom-send.1.gz \
  ./usr/share/doc/verbaloom/copyright \
  ./usr/share/doc/verbaloom/changelog.gz; do
  if ! grep -qE "[[:space:]]${file//./\\.}( |$)" <<<"$contents"; then
    echo "missing from the package: $file" >&2
    fail=1
  fi
done
# Nothing outside /usr, and no build-tree paths.
if grep -vE '[[:space:]]\./(usr(/.*)?)?$' <<<"$contents" | grep -q .; then
  echo "files outside /usr:" >&2
  grep -vE '[[:space:]]\./(usr(/.*)?)?$' <<<"$contents" >&2
  fail=1
fi

# The bus starts the installed program.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb --extract "$deb" "$scratch"
grep -qx "Exec=/usr/bin/verbaloom" "$scratch/usr/share/dbus-1/services/$id.service" ||
  { echo "the D-Bus service file does not start /usr/bin/verbaloom" >&2; fail=1; }
# The GNOME Shell extension answers the installed program only, and is made for the Shell
# of the package's release (GNOME 43 on Debian 12, 48 on Debian 13).
metadata=$scratch/usr/share/gnome-shell/extensions/verbaloom@verbaloom.app/metadata.json
grep -q '"verbaloom-executables": \["/usr/bin/verbaloom"\]' "$metadata" ||
  { echo "the GNOME Shell extension trusts more than /usr/bin/verbaloom" >&2; fail=1; }
case $version in
  *~deb12u*) shell=43 ;;
  *) shell=48 ;;
esac
grep -q "\"shell-version\": \[.*\"$shell\"" "$metadata" ||
  { echo "the GNOME Shell extension is not made for GNOME $shell" >&2; fail=1; }
for binary in usr/bin/verbaloom usr/bin/verbaloom-send usr/libexec/verbaloom/verbaloom-captcha; do
  if readelf -S "$scratch/$binary" | grep -q '\.debug_info'; then
    echo "$binary carries debugging information" >&2
    fail=1
  fi
done

# Each dependency alone on its own, alternatives kept together.
depends=$(dpkg-deb --field "$deb" Depends | sed 's/, */\n/g' | sed 's/ *(.*)//')
need() {
  if ! grep -qxE "$1" <<<"$depends"; then
    echo "Depends lacks $1 ($2)" >&2
    fail=1
  fi
}
need 'libcurl4' 'opened by its SONAME at run time'
need 'qt6-qpa-plugins' 'the X11 platform plugin'
need 'qt6-wayland' 'the Wayland platform plugin'
need 'xclip' 'verbaloom-send reads the primary selection with it'
need 'libqt6webenginewidgets6' 'the Google page helper'
need 'libqt6widgets6' 'the program, from its binary'
need 'libqt6dbus6' 'the program and verbaloom-send'
need 'libplist-2\.0-[0-9]+|libplist3' 'the version list'
need 'libc6' 'every binary'
need 'espeak-ng-data' 'the voices, read from their folder at run time'
need 'libespeak-ng1' 'reading aloud, from the binary'
need 'libqt6multimedia6' 'the audio output, from the binary'
recommends=$(dpkg-deb --field "$deb" Recommends | sed 's/, */\n/g' | sed 's/ *(.*)//')
for offline in apertium apertium-eng-spa; do
  grep -qx "$offline" <<<"$recommends" || { echo "Recommends lacks $offline (the offline service)" >&2; fail=1; }
done
if grep -qi 'dev$' <<<"$depends"; then
  echo "Depends names a development package:" >&2
  grep -i 'dev$' <<<"$depends" >&2
  fail=1
fi
[ "$(dpkg-deb --field "$deb" Package)" = verbaloom ] || { echo "wrong package name" >&2; fail=1; }
[ "$(dpkg-deb --field "$deb" Architecture)" = amd64 ] || { echo "wrong architecture" >&2; fail=1; }
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || { echo "wrong version" >&2; fail=1; }
exit $fail
