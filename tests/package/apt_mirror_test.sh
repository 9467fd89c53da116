#!/usr/bin/env bash
# The mirror search of the package test's root (apt_mirror.sh) over apt sources as machines
# have them, and as they should not be: each case is a root with its own sources.
# Usage: apt_mirror_test.sh
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail=0
n=0

# check NAME ARCHIVE EXPECTED FILE CONTENT [FILE CONTENT...]
check() {
  local name=$1 archive=$2 expected=$3 root got status
  shift 3
  n=$((n + 1))
  root=$scratch/$n
  mkdir -p "$root/etc/apt/sources.list.d"
  while [ $# -ge 2 ]; do
    if [ "$2" = DIRECTORY ]; then mkdir -p "$root/etc/apt/$1"; else printf '%b' "$2" >"$root/etc/apt/$1"; fi
    shift 2
  done
  got=$("$here/apt_mirror.sh" "$archive" "$root" 2>"$root/stderr")
  status=$?
  if [ $status -ne 0 ] || [ "$got" != "$expected" ]; then
    echo "$name: $archive gave '${got:0:200}' (status $status), expected '$expected'" >&2
    cat "$root/stderr" >&2
    fail=1
  fi
}

deb822='Types: deb\n# http://snapshot.example/archive/debian/20250520T000000Z\nURIs: http://m.example/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
security822='Types: deb\nURIs: http://s.example/debian-security\nSuites: bookworm-security\nComponents: main\n'
check "deb822" debian http://m.example/debian sources.list.d/debian.sources "$deb822"
check "deb822 security" debian-security http://s.example/debian-security \
  sources.list.d/debian.sources "$deb822$security822"
# A fresh minimal Debian 12 may have no security line: no mirror, and no failure.
check "no security line" debian-security "" sources.list.d/debian.sources "$deb822"
check "no sources at all" debian ""
check "one-line with options" debian https://m.example/debian/ \
  sources.list 'deb [arch=amd64 signed-by=/k.gpg] https://m.example/debian/ trixie main\n'
check "the first of several" debian http://first.example/debian \
  sources.list 'deb http://first.example/debian trixie main\n' \
  sources.list.d/more.list 'deb http://second.example/debian trixie main\n'
check "windows line ends" debian http://m.example/debian \
  sources.list 'deb http://m.example/debian\r\n'
# Lines that are no mirror of the archive asked for.
check "commented out" debian "" sources.list '# deb http://m.example/debian bookworm main\n'
check "security is not the main archive" debian "" \
  sources.list 'deb http://s.example/debian-security bookworm-security main\n'
check "another archive" debian "" sources.list.d/x.list \
  'deb https://packages.example/apt cloud-sdk-bookworm main\ndeb http://m.example/debian-ports sid main\n'
check "not http" debian "" sources.list \
  'deb cdrom:[Debian]/ bookworm main\ndeb file:/srv/debian bookworm main\ndeb ftp://m.example/debian bookworm main\n'
check "deb-src only" debian "" sources.list 'deb-src http://m.example/debian bookworm main\n'
check "word inside a line" debian "" sources.list 'Comment: see deb http://m.example/debian x\n'
check "binary garbage" debian http://m.example/debian sources.list \
  '\x00\xff\xfe deb\x01 http://\n\x1b[31mURIs:\nURIs: http://m.example/debian\n'
check "a folder named like a list" debian http://m.example/debian \
  sources.list.d/broken.list DIRECTORY sources.list.d/z.list 'deb http://m.example/debian x main\n'
long=$(head -c 200000 /dev/zero | tr '\0' a)
check "a very long line" debian http://m.example/debian sources.list \
  "deb http://m.example/$long x main\ndeb http://m.example/debian x main\n"

[ $fail -eq 0 ] && echo "$n cases"
exit $fail
