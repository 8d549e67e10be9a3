#!/usr/bin/env bash
# The cost of --csv: datepic converting field 2 of the same 1,000,000
# records, once as CSV with quoted and plain fields (--csv) and once the same
# lines unquoted (-d ,), whole processes timed side by side (hyperfine if
# installed, else bash's time). The goal: --csv within 1.5 times the plain
# split.
#
#   bench/datepic_csv.sh [path/to/datepic]
set -euo pipefail
datepic=$(realpath "${1:-build/default/tools/datepic/datepic}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every other record quotes its date and its note; the notes hold commas and
# doubled quotes inside their quotes.
awk 'BEGIN { srand(1999); for (i = 0; i < 1000000; i++) {
    d = sprintf("%02d/%02d/%02d", 1 + int(rand() * 12), 1 + int(rand() * 28), int(rand() * 100));
    if (i % 2) printf "%d,\"%s\",\"note, with \"\"quotes\"\"\"\n", i, d;
    else printf "%d,%s,plain note\n", i, d } }' >"$work/quoted.csv"
# The same records without quotes, and with nothing inside a field to quote.
sed 's/"//g; s/note, with/note with/' "$work/quoted.csv" >"$work/plain.txt"

csv="$datepic --csv -f 2 convert MM/DD/YY YYYY-MM-DD $work/quoted.csv"
plain="$datepic -d , -f 2 convert MM/DD/YY YYYY-MM-DD $work/plain.txt"
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs 10 --export-markdown "$work/table.md" --command-name "with --csv" "$csv" --command-name "with -d ," "$plain" >/dev/null
  sed "s|$work/||g" "$work/table.md"
else
  time ($csv >/dev/null)
  time ($plain >/dev/null)
fi
