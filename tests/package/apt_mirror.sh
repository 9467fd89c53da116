#!/usr/bin/env bash
# Prints the first mirror of an archive ("debian" or "debian-security") that the apt sources
# under ROOT name, in one-line (sources.list) or deb822 (.sources) form; nothing when none
# does. Only http and https addresses whose path ends in the archive's name count. The
# sources are another program's files: anything else in them is passed over.
# Usage: apt_mirror.sh ARCHIVE [ROOT]
set -euo pipefail
archive=$1 root=${2:-}
shopt -s nullglob
files=("$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*.list
  "$root"/etc/apt/sources.list.d/*.sources)
# No match is no error: a minimal machine may name no security archive at all. A stray
# byte in a file must not turn grep into "binary file matches" (-a).
entry="^[[:space:]]*(deb|URIs:)[[:space:]]+(\[[^]]*\][[:space:]]+)?https?://[^[:space:]]*/$archive/?([[:space:]]|$)"
for file in "${files[@]}"; do cat -- "$file" 2>/dev/null || true; done |
  { grep -aoE "$entry" || true; } | { grep -aoE "https?://[^[:space:]]*" || true; } | sed -n 1p
