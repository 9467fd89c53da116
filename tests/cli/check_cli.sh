#!/usr/bin/env bash
# The command-line conventions of both programs: --help and --version answer with status 0,
# an unknown option or a stray argument gets one line on standard error and status 2.
# Usage: check_cli.sh VERBALOOM VERBALOOM_SEND VERSION
set -uo pipefail
verbaloom=$1 send=$2 version=$3
out=$(mktemp) err=$(mktemp) runtime=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
# No display and no bus: the options are answered before either is needed.
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

fail=0
# program, arguments, expected status, text expected on stdout ("" for none), on stderr
check() {
  local program=$1 args=$2 status=$3 stdout=$4 stderr=$5 got
  # shellcheck disable=SC2086
  "$program" $args >"$out" 2>"$err" </dev/null
  got=$?
  local what="$(basename "$program") $args"
  if [ "$got" -ne "$status" ]; then
    echo "$what: status $got, expected $status" >&2
    fail=1
  fi
  if [ -n "$stdout" ] && ! grep -qF -- "$stdout" "$out"; then
    echo "$what: standard output lacks '$stdout':" >&2
    cat "$out" >&2
    fail=1
  fi
  if [ -z "$stdout" ] && [ -s "$out" ]; then
    echo "$what: unexpected standard output:" >&2
    cat "$out" >&2
    fail=1
  fi
  if [ -n "$stderr" ]; then
    if ! grep -qF -- "$stderr" "$err" || [ "$(wc -l <"$err")" -ne 1 ]; then
      echo "$what: expected one line on standard error with '$stderr', got:" >&2
      cat "$err" >&2
      fail=1
    fi
  fi
}

check "$verbaloom" --version 0 "verbaloom $version" ""
check "$verbaloom" -v 0 "verbaloom $version" ""
check "$verbaloom" --version 0 "License GPL-3.0-or-later" ""
check "$verbaloom" --help 0 "--autostart" ""
check "$verbaloom" -h 0 "--verbose" ""
check "$verbaloom" --help-all 0 "--verbose" ""
check "$verbaloom" --no-such-option 2 "" "no-such-option"
check "$verbaloom" "--help --no-such-option" 2 "" "no-such-option"
check "$verbaloom" stray 2 "" "stray"
# The history export answers without a bus or display too; the format comes from the name.
export XDG_DATA_HOME=$runtime/data
check "$verbaloom" "--export-history $runtime/history.csv" 0 "" ""
if [ "$(head -c 48 "$runtime/history.csv" 2>/dev/null)" != "time,text,result,service,source,target,way,count" ]; then
  echo "verbaloom --export-history: no table header in $runtime/history.csv" >&2
  fail=1
fi
check "$verbaloom" "--export-history $runtime/history.json" 2 "" "unknown export format"
check "$verbaloom" --export-history 2 "" "export-history"
check "$send" --version 0 "verbaloom-send $version" ""
check "$send" --version 0 "License GPL-3.0-or-later" ""
check "$send" --help 0 "primary selection" ""
check "$send" --no-such-option 2 "" "no-such-option"
check "$send" stray 2 "" "stray"
exit $fail
