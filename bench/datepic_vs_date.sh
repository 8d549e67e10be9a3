#!/usr/bin/env bash
# datepic against GNU date -f, dateutils' dconv when it is installed
# (apt-get install dateutils), and plain-loop (the least a correct program
# can do, bench/plain_loop.cpp), on the same 1,000,000 lines of MM/DD/YY
# (years 1980 to 2037), converted to YYYYMMDD: checks that the outputs are
# byte-identical, then times the whole processes side by side with hyperfine
# (apt-get install hyperfine), or with bash's time if it is missing.
#
#   bench/datepic_vs_date.sh [path/to/datepic [path/to/plain-loop]]
set -euo pipefail
datepic=$(realpath "${1:-build/default/tools/datepic/datepic}")
plain=$(realpath "${2:-build/default/bench/plain-loop}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The same zone for both: datepic's grammar, and the POSIX rule string that
# models its daylight-saving rule for glibc.
ours_tz=EST5EDT
glibc_tz=EST5EDT,M4.1.0/2,M10.5.0/2

# Random moments from 1980-01-01 to 2037-12-31, written as dates by datepic.
awk 'BEGIN { srand(1980); for (i = 0; i < 1000000; i++) printf "%d\n", 315550800 + int(rand() * 1830297600) }' |
  TZ=$ours_tz "$datepic" from-time MM/DD/YY >"$work/dates.txt"

TZ=$ours_tz "$datepic" convert MM/DD/YY YYYYMMDD "$work/dates.txt" >"$work/datepic.out"
TZ=$glibc_tz date -f "$work/dates.txt" +%Y%m%d >"$work/date.out"
cmp "$work/datepic.out" "$work/date.out"
"$plain" "$work/dates.txt" >"$work/plain.out"
cmp "$work/datepic.out" "$work/plain.out"
# dconv reads %y in the 100 years around its base date (-b, by default
# now: 1976 to 2075 in 2026), which hold these years as datepic's window does.
dconv=$(command -v dateutils.dconv || command -v dconv || true)
if [ -n "$dconv" ]; then
  TZ=UTC "$dconv" -i '%m/%d/%y' -f '%Y%m%d' <"$work/dates.txt" >"$work/dconv.out"
  cmp "$work/datepic.out" "$work/dconv.out"
fi
echo "outputs identical: $(wc -l <"$work/dates.txt") lines"

if command -v hyperfine >/dev/null; then
  extra=()
  [ -n "$dconv" ] && extra=(-n dconv "TZ=UTC $dconv -i %m/%d/%y -f %Y%m%d <$work/dates.txt")
  hyperfine --warmup 1 --runs 5 --export-markdown "$work/table.md" \
    -n datepic "TZ=$ours_tz $datepic convert MM/DD/YY YYYYMMDD $work/dates.txt" \
    -n "date -f" "TZ=$glibc_tz date -f $work/dates.txt +%Y%m%d" "${extra[@]}" \
    -n plain-loop "$plain $work/dates.txt" >/dev/null
  sed "s|$work/||g" "$work/table.md"
else
  time (TZ=$ours_tz "$datepic" convert MM/DD/YY YYYYMMDD "$work/dates.txt" >/dev/null)
  time (TZ=$glibc_tz date -f "$work/dates.txt" +%Y%m%d >/dev/null)
fi
