#!/usr/bin/env bash
# Instructions a line of `datepic to-time YYYYMMDD` in each kind of zone,
# counted by callgrind: the difference between runs of 200,000 and 100,000
# lines (random dates of 1970-2037), divided by 100,000, so that start-up
# (reading a zone file, building its table) is not counted. The environment
# is TZ alone, so that it sits in the same place in every run.
#
#   bench/datepic_zones.sh [path/to/datepic]
set -euo pipefail
datepic=${1:-build/default/tools/datepic/datepic}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { srand(7); for (i = 0; i < 200000; i++) {
  y = 1970 + int(rand() * 68); m = 1 + int(rand() * 12); d = 1 + int(rand() * 28)
  printf "%04d%02d%02d\n", y, m, d } }' >"$work/200000"
head -n 100000 "$work/200000" >"$work/100000"

count() {  # lines tz [option...]
  local lines=$1 tz=$2
  shift 2
  env -i TZ="$tz" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$datepic" "$@" to-time YYYYMMDD \
    <"$work/$lines" 2>&1 >/dev/null | sed -n 's/.*refs: *//p' | tr -d ,
}
per_line() {  # tz [option...]
  echo $((($(count 200000 "$@") - $(count 100000 "$@")) / 100000))
}

classic=$(per_line EST5EDT)
printf '| zone | instructions a line | beside the classic zone |\n|---|---:|---:|\n'
printf '| TZ=EST5EDT (classic rules) | %s | 1.00x |\n' "$classic"
for zone in "TZ=America/New_York" "TZ=Europe/Paris" "--tz=EST5EDT,M3.2.0,M11.1.0" "--tz=Australia/Lord_Howe"; do
  if [[ $zone == TZ=* ]]; then
    n=$(per_line "${zone#TZ=}")
  else
    n=$(per_line EST5EDT "$zone")
  fi
  printf '| %s | %s | %s |\n' "$zone" "$n" "$(awk -v a="$n" -v b="$classic" 'BEGIN { printf "%.2fx", a / b }')"
done
