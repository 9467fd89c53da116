#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop needs is in place.
# Usage: check_install.sh CMAKE BUILD_DIR PREFIX BINDIR DATADIR LIBEXECDIR
set -euo pipefail
cmake=$1 build=$2 prefix=$3 bindir=$4 datadir=$5 libexecdir=$6
id=app.verbaloom.Verbaloom

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail=0
expect() {
  if [ ! -e "$prefix/$1" ]; then
    echo "missing: $1" >&2
    fail=1
  fi
}
expect "$bindir/verbaloom"
expect "$datadir/applications/$id.desktop"
expect "$datadir/metainfo/$id.metainfo.xml"
expect "$datadir/icons/hicolor/scalable/apps/$id.svg"
# The start-up version check runs through this helper (without it the program reads the
# list in-process, carrying the HTTP libraries from the start).
expect "$libexecdir/verbaloom/verbaloom-fetch"

# The GNOME Shell extension trusts the program where this prefix put it, and nothing else.
extension=$prefix/$datadir/gnome-shell/extensions/verbaloom@verbaloom.app
expect "$datadir/gnome-shell/extensions/verbaloom@verbaloom.app/extension.js"
if [ -e "$extension/metadata.json" ]; then
  grep -qF "\"verbaloom-executables\": [\"$prefix/$bindir/verbaloom\"]" "$extension/metadata.json" ||
    { echo "the GNOME Shell extension trusts another program than $prefix/$bindir/verbaloom" >&2; fail=1; }
else
  echo "missing: the GNOME Shell extension's metadata.json" >&2
  fail=1
fi

# The desktop file's Icon and Exec must name what was installed.
desktop=$prefix/$datadir/applications/$id.desktop
if [ -e "$desktop" ]; then
  grep -qx "Icon=$id" "$desktop" || { echo "desktop file names another icon" >&2; fail=1; }
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -e "$prefix/$bindir/$exec_name" ] || { echo "Exec=$exec_name is not installed" >&2; fail=1; }
fi

# Linking Qt WebEngine alone costs start-up time and memory; only the helper may need it.
if [ -e "$prefix/$bindir/verbaloom" ] &&
  readelf -d "$prefix/$bindir/verbaloom" | grep -q 'NEEDED.*WebEngine'; then
  echo "the program links Qt WebEngine" >&2
  fail=1
fi
helper=$prefix/$libexecdir/verbaloom/verbaloom-captcha
if [ -e "$helper" ] && ! readelf -d "$helper" | grep -q 'NEEDED.*WebEngineWidgets'; then
  echo "the Google page helper does not carry the web view" >&2
  fail=1
fi
exit $fail
