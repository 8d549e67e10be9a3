#!/usr/bin/env bash
# Instructions per call, counted by callgrind: the difference between runs
# of 2,000 and 12,000 calls, divided by 10,000, so that start-up is not
# counted. Stable on a noisy machine, unlike times.
#
# The benchmark sets up an environment of 44 variables itself (valgrind adds
# some of its own and so would move TZ): the C functions scan it for TZ on
# every call, and the figures are given with TZ last of the 44 (the cost in
# a large environment that TZ joined late) and first (as in `TZ=x prog`).
#
#   bench/callgrind.sh [path/to/datelib-bench]
set -euo pipefail
bench=${1:-build/default/bench/datelib-bench}

count() {  # operation tz position calls
  TZ=$2 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" --calls "$1" "$4" "$3" 2>&1 |
    sed -n 's/.*refs: *//p' | tr -d ,
}

per_call() {  # operation tz position
  echo $((($(count "$1" "$2" "$3" 12000) - $(count "$1" "$2" "$3" 2000)) / 10000))
}

ours_tz=EST5EDT
glibc_tz=EST5EDT,M4.1.0/2,M10.5.0/2

printf '| operation | ours, TZ last | glibc, TZ last | glibc / ours | ours, TZ first | glibc, TZ first | glibc / ours |\n'
printf '|---|---:|---:|---:|---:|---:|---:|\n'
for op in date_to_time time_to_date date_diff_days date_add_days; do
  row="| $op"
  for at in last first; do
    ours=$(per_call "ours-$op" $ours_tz $at)
    glibc=$(per_call "glibc-$op" $glibc_tz $at)
    row+=" | $ours | $glibc | $(awk -v a="$glibc" -v b="$ours" 'BEGIN { printf "%.1fx", a / b }')"
  done
  echo "$row |"
done

printf '\n| core, zone resolved | instructions |\n|---|---:|\n'
for op in to_time to_date convert; do
  printf '| %s | %d |\n' "$op" "$(per_call "core-$op" $ours_tz last)"
done
# The floor: the same read and write done plainly, picture and zone known.
printf '\n| floor, picture and zone known | instructions |\n|---|---:|\n'
for op in date_to_time time_to_date; do
  printf '| %s | %d |\n' "$op" "$(per_call "floor-$op" $ours_tz last)"
done
