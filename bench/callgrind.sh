#!/usr/bin/env bash
# Instructions per call, counted by callgrind: the difference between runs
# of 2,000 and 12,000 calls, divided by 10,000, so that start-up is not
# counted. Stable on a noisy machine, unlike times.
#
#   bench/callgrind.sh [path/to/datelib-bench]
set -euo pipefail
bench=${1:-build/default/bench/datelib-bench}

count() {  # operation tz calls
  TZ=$2 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" --calls "$1" "$3" 2>&1 |
    sed -n 's/.*refs: *//p' | tr -d ,
}

printf '| operation | ours | glibc | glibc / ours |\n|---|---:|---:|---:|\n'
for op in date_to_time time_to_date date_diff_days date_add_days; do
  ours=$(( ($(count "ours-$op" EST5EDT 12000) - $(count "ours-$op" EST5EDT 2000)) / 10000 ))
  glibc=$(( ($(count "glibc-$op" EST5EDT,M4.1.0/2,M10.5.0/2 12000) - $(count "glibc-$op" EST5EDT,M4.1.0/2,M10.5.0/2 2000)) / 10000 ))
  printf '| %s | %d | %d | %s |\n' "$op" "$ours" "$glibc" "$(awk -v a="$glibc" -v b="$ours" 'BEGIN { printf "%.1fx", a / b }')"
done
floor=$(( ($(count floor-date_to_time EST5EDT 12000) - $(count floor-date_to_time EST5EDT 2000)) / 10000 ))
printf '\nfloor (8-digit parse + days from civil): %d instructions per read; environment: %d variables\n' \
  "$floor" "$(env | wc -l)"
