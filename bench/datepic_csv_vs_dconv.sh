#!/usr/bin/env bash
# datepic on CSV records of 8 columns (quoted text fields holding commas and
# doubled quotes, `born` in MM/DD/YY) to YYYY-MM-DD, beside dateutils'
# `dconv -S` (which converts any match anywhere in a line, no columns):
# instructions a record by callgrind (40,000 records less 20,000), and both
# whole processes on 2,000,000 records by hyperfine, side by side.
#
#   bench/datepic_csv_vs_dconv.sh [path/to/datepic]
set -euo pipefail
datepic=$(realpath "${1:-build/default/tools/datepic/datepic}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

records() {  # count file
  awk -v n="$1" 'BEGIN { srand(5); print "id,name,city,born,note,amount,status,code";
    for (i = 0; i < n; i++)
      printf "%d,\"Smith, John %d\",\"New \"\"York\"\"\",%02d/%02d/%02d,\"note, with \"\"quotes\"\" %d\",%d.%02d,active,X%05d\n",
        i, i, 1 + int(rand() * 12), 1 + int(rand() * 28), int(rand() * 100), i, i * 7 % 1000, i % 100, i % 99999 }' >"$2"
}
records 20000 "$work/20k.csv"
records 40000 "$work/40k.csv"
records 2000000 "$work/2m.csv"

run=(--csv --header -f born convert MM/DD/YY YYYY-MM-DD)
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$datepic" "${run[@]}" "$1" 2>&1 >/dev/null |
    sed -n 's/.*refs: *//p' | tr -d ,
}
echo "datepic: $((($(count "$work/40k.csv") - $(count "$work/20k.csv")) / 20000)) instructions a record"

dconv=$(command -v dateutils.dconv || command -v dconv || true)
commands=(--command-name datepic "$datepic ${run[*]} $work/2m.csv")
[ -n "$dconv" ] && commands+=(--command-name "dconv -S" "$dconv -S -i %m/%d/%y -f %Y-%m-%d <$work/2m.csv")
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 1 --runs 10 --export-markdown "$work/table.md" "${commands[@]}" >/dev/null
  sed "s|$work/||g" "$work/table.md"
fi
