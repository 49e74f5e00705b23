#!/usr/bin/env bash
# Fails when one strong global symbol is defined in two places among the
# project's static libraries. The linker takes the first definition it meets
# in a static library and never reports the second, so a placeholder left
# beside the real function would silently win.
set -euo pipefail
for lib in "$@"; do
  nm -g --defined-only "$lib" 2>/dev/null |
    awk -v lib="$(basename "$lib")" '
      /:$/ { obj = $0; sub(/:$/, "", obj); next }
      NF >= 3 && $2 ~ /^[TDBR]$/ { sym = $0; sub(/^[^ ]+ [^ ]+ /, "", sym); print sym "\t" lib ":" obj }'
done | sort -u | awk -F'\t' '
  { if ($1 == prev) { if (!shown) print "duplicate: " prev "\n    " where; print "    " $2; shown = 1; bad = 1 }
    else shown = 0
    prev = $1; where = $2 }
  END { exit bad }'
