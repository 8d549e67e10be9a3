#!/usr/bin/env bash
# The PostgreSQL extension beside PostgreSQL's own functions, on a
# throwaway server (postgres/tests/server.sh) and one table of 1,000,000
# MM/DD/YY texts (1 % of them bad for the try_ queries): the best of five
# of each query by EXPLAIN ANALYZE's execution time, one run, one after
# another; then parallel scans of four workers beside serial ones.
#
#   bench/postgres_vs_builtins.sh     (the extension installed first:
#                                      cmake --install build/default --component postgres)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
file=$(mktemp)
trap 'bash "$here/../postgres/tests/server.sh" stop "$file"' EXIT
bash "$here/../postgres/tests/server.sh" start "$file" >/dev/null
dir=$(cat "$file")
sql() { psql -X -q -A -t -h "$dir" -U postgres -d postgres -v ON_ERROR_STOP=1 "$@"; }

sql <<'SQL'
CREATE EXTENSION datelib;
CREATE TABLE t AS SELECT to_char(date '1980-01-01' + ((k::bigint * 7919) % 20800)::int, 'MM/DD/YY') AS d FROM generate_series(1, 1000000) k;
CREATE TABLE bad AS SELECT CASE WHEN k % 100 = 0 THEN '02/30/99' ELSE d END AS d
  FROM (SELECT row_number() OVER () AS k, d FROM t) s;
ANALYZE t;
ANALYZE bad;
-- The planner gives a table of 42 MB two workers whatever the most
-- allowed (one more for each tripling past min_parallel_table_scan_size):
-- four are asked for here, so that the parallel scan has them.
ALTER TABLE bad SET (parallel_workers = 4);
-- The usual wrapper: to_date in an exception block, a subtransaction a row.
CREATE FUNCTION try_builtin(text) RETURNS date LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  RETURN to_date($1, 'MM/DD/YY');
EXCEPTION WHEN others THEN
  RETURN NULL;
END $$;
SQL

queries=(
  "SELECT count(to_date(d, 'MM/DD/YY')) FROM t"
  "SELECT count(datelib.to_date(d, 'MM/DD/YY')) FROM t"
  "SELECT count(try_builtin(d)) FROM bad"
  "SELECT count(datelib.try_to_date(d, 'MM/DD/YY')) FROM bad"
  "SELECT count(to_char(to_date(d, 'MM/DD/YY'), 'YYYY-MM-DD')) FROM t"
  "SELECT count(datelib.convert(d, 'MM/DD/YY', 'YYYY-MM-DD')) FROM t"
)
best() {  # the best of five execution times of query $2 under settings $1, in ms
  for _ in 1 2 3 4 5; do
    sql -c "$1" -c "EXPLAIN (ANALYZE, TIMING OFF) $2" | sed -n 's/^Execution Time: \([0-9.]*\) ms$/\1/p'
  done | sort -g | head -n 1
}
serial="SET max_parallel_workers_per_gather = 0"
printf '| query | best of 5 (ms) |\n|---|---:|\n'
for q in "${queries[@]}"; do
  printf '| `%s` | %.0f |\n' "$q" "$(best "$serial" "$q")"
done
# The parallel scan beside the serial one, run by turns so that both meet
# the machine alike; PostgreSQL's own length() shows what the scan and the
# gathering scale to without the extension; and the same over ten times
# the rows, where the workers' start weighs less.
sql -c "CREATE TABLE bad10 AS SELECT d FROM bad, generate_series(1, 10)" -c "ANALYZE bad10" \
  -c "ALTER TABLE bad10 SET (parallel_workers = 4)"
parallel="SET max_parallel_workers_per_gather = 4; SET parallel_setup_cost = 0; SET parallel_tuple_cost = 0"
for q in "SELECT count(datelib.try_to_date(d, 'MM/DD/YY')) FROM bad" "SELECT count(length(d)) FROM bad" \
  "SELECT count(datelib.try_to_date(d, 'MM/DD/YY')) FROM bad10" "SELECT count(length(d)) FROM bad10"; do
  launched=$(sql -c "$parallel" -c "EXPLAIN (ANALYZE, TIMING OFF) $q" | sed -n 's/^ *Workers Launched: //p')
  for _ in 1 2 3; do
    printf 's %s\np %s\n' "$(best "$serial" "$q")" "$(best "$parallel" "$q")"
  done | sort -k1,1 -k2,2g | awk -v q="$q" -v n="$launched" '
    !seen[$1]++ { ms[$1] = $2 }
    END { printf "| `%s`, %s workers beside none | %.0f | %.0f | %.1fx |\n", q, n, ms["p"], ms["s"], ms["s"] / ms["p"] }'
done
