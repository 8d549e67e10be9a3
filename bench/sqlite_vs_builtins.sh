#!/usr/bin/env bash
# The SQL functions beside SQLite's builtins on one table of 1,000,000
# MM/DD/YY texts (years 1980 to 2037), in one sqlite3 run: the best of
# five of each query, by sqlite3's own .timer.
#
#   bench/sqlite_vs_builtins.sh [path/to/datelib.so]
set -euo pipefail
module=${1:-build/default/sqlite/datelib.so}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

queries=(
  "length(d)"
  "upper(d)"
  "CASE WHEN substr(d,7,2) >= '80' THEN '19' ELSE '20' END || substr(d,7,2) || '-' || substr(d,1,2) || '-' || substr(d,4,2)"
  "date_convert(d, 'MM/DD/YY', 'YYYY-MM-DD')"
  "date_check(d, 'MM/DD/YY')"
)
{
  echo ".load ${module%.so}"
  echo "CREATE TABLE t(d TEXT);"
  echo "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999)"
  echo "INSERT INTO t SELECT printf('%02d/%02d/%02d', 1 + i % 12, 1 + i % 28, (80 + i % 58) % 100) FROM n;"
  echo ".timer on"
  for q in "${queries[@]}"; do
    for _ in 1 2 3 4 5; do
      echo "SELECT count($q) FROM t;"
    done
  done
} >"$work/run.sql"
sqlite3 :memory: <"$work/run.sql" >"$work/out.txt"
printf '| EXPR | best of 5 (ms) |\n|---|---:|\n'
k=0
grep '^Run Time' "$work/out.txt" | awk '{print $4}' | while read -r real; do
  echo "$k $real"
  k=$((k + 1))
done | awk -v n=5 '{ q = int($1 / n); ms = $2 * 1000; if (!(q in best) || ms < best[q]) best[q] = ms }
  END { for (q = 0; q in best; ++q) print q, best[q] }' | while read -r q ms; do
  printf '| `%s` | %.0f |\n' "${queries[$q]}" "$ms"
done
