#!/usr/bin/env bash
# lintian finds no error and no warning beyond those accepted (one tag a line, each with
# its reason in the README).
# Usage: run_lintian.sh LINTIAN OUT_DIR ACCEPTED_FILE
set -euo pipefail
lintian=$1 out=$2 accepted=$3
tags=$({ grep -v -e '^#' -e '^$' "$accepted" || true; } | paste -sd, -)
"$lintian" --fail-on error,warning --tag-display-limit 0 ${tags:+--suppress-tags "$tags"} \
  "$out"/verbaloom_*_amd64.deb
