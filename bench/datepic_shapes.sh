#!/usr/bin/env bash
# datepic on lines of odd shapes, at 4, 16 and 64 MiB each: the time should
# grow with the size, four times per step, whatever the shape.
#   delimiters   one line of nothing but commas, -f far beyond them
#   long-field   one field of digits as long as the whole input
#   many-lines   lines of 200 short fields, the date in the last one
#
#   bench/datepic_shapes.sh [path/to/datepic]
set -euo pipefail
datepic=$(realpath "${1:-build/default/tools/datepic/datepic}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_input() {  # shape MiB
  case $1 in
    delimiters) head -c "$(($2 << 20))" /dev/zero | tr '\0' , ;;
    long-field) printf 'a,'; head -c "$(($2 << 20))" /dev/zero | tr '\0' 7; echo ;;
    many-lines) awk -v bytes="$(($2 << 20))" 'BEGIN {
        line = ""; for (i = 0; i < 199; i++) line = line "ab,"; line = line "990223";
        for (n = 0; n < bytes; n += length(line) + 1) print line }' ;;
  esac
}
args_of() {
  case $1 in
    delimiters) echo "-d , -f 99999999999 to-time YYMMDD" ;;
    long-field) echo "-d , -f 2 to-time YYMMDD" ;;
    many-lines) echo "-d , -f 200 to-time YYMMDD" ;;
  esac
}

printf '| shape | MiB | seconds | MiB/s |\n|---|---:|---:|---:|\n'
for shape in delimiters long-field many-lines; do
  for mib in 4 16 64; do
    make_input "$shape" "$mib" >"$work/in"
    # shellcheck disable=SC2046
    start=$(date +%s.%N)
    "$datepic" --invalid=ignore $(args_of "$shape") "$work/in" >/dev/null || true
    end=$(date +%s.%N)
    awk -v s="$shape" -v m="$mib" -v a="$start" -v b="$end" \
      'BEGIN { printf "| %s | %d | %.3f | %.0f |\n", s, m, b - a, m / (b - a) }'
  done
done
