#!/usr/bin/env bash
# Each manual page formats without a single warning from man and groff.
# Usage: check_manpages.sh PAGE...
set -uo pipefail
fail=0
for page in "$@"; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page:" >&2
    echo "$warnings" >&2
    fail=1
  fi
  # A page that does not format at all says nothing either.
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q '^NAME' ||
    { echo "$page: no NAME section in the output" >&2; fail=1; }
done
exit $fail
