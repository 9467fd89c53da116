#!/usr/bin/env bash
# A manual page formats without a warning from man and groff, and names every option that
# its program's --help lists.
# Usage: check_manual.sh PROGRAM PAGE
set -uo pipefail
program=$1
page=$2
fail=0
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  printf '%s:\n%s\n' "$page" "$warnings" >&2
  fail=1
fi
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | col -b)
if ! grep -q '^NAME' <<<"$text"; then
  echo "$page: no NAME section in the output" >&2
  fail=1
fi

help=$("$program" --help) || { echo "$program --help failed" >&2; exit 1; }
# The option column of each line under "Options:" (two spaces in, up to the next two).
options=$(sed -n '/^Options:/,$p' <<<"$help" | awk '/^  -/ { sub(/^  /, ""); split($0, a, "  "); print a[1] }' |
  grep -oE -- '--?[A-Za-z][A-Za-z-]*' | sort -u)
if [ -z "$options" ]; then
  echo "$program --help lists no options" >&2
  fail=1
fi
for option in $options; do
  # As a word of its own: "--help" does not count for "--help-all".
  if ! grep -qE -- "(^|[^A-Za-z-])${option}([^A-Za-z-]|$)" <<<"$text"; then
    echo "$page: $option (from $(basename "$program") --help) is not documented" >&2
    fail=1
  fi
done
exit $fail
