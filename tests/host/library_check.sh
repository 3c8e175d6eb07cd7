#!/usr/bin/env bash
# Checks the shipped application library ($1) against what keeps its start-up
# small: it exports only the few symbols of src/app/exports.map, and the list
# of start-up functions its link places together ($2) still names functions
# it has. A list gone stale costs memory, not correctness, so it is renewed
# with bench/startup/order.sh once a quarter of it names functions that are
# gone (the list comes from a Release build; a Debug build lacks the few
# optimised copies, such as .constprop clones, that it names too).
set -euo pipefail
library="$1"
list="$2"
fail=0

exported=$(nm -D --defined-only "$library" | awk '$2 ~ /[TDBRVWu]/' | wc -l)
if [ "$exported" -le 100 ]; then echo "ok: $exported symbols exported"; else
  echo "the library exports $exported symbols; src/app/exports.map should leave a few dozen"; fail=1
fi

listed=$(grep -c . "$list")
missing=$(nm "$library" | awk '{ print $NF }' | sort -u | comm -13 - <(sort -u "$list") | wc -l)
if [ $((missing * 4)) -le "$listed" ]; then echo "ok: $missing of $listed start-up functions not in the library"; else
  echo "$missing of the $listed functions in $list are not in the library: run bench/startup/order.sh"; fail=1
fi
exit "$fail"
