#!/usr/bin/env bash
# The PostgreSQL extension beside PostgreSQL's own functions, on a
# throwaway server (postgres/tests/server.sh) and one table of 1,000,000
# MM/DD/YY texts (1 % of them bad for the try_ queries): the best of five
# of each query by EXPLAIN ANALYZE's execution time, one run, one after
# another.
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
parallel="SET max_parallel_workers_per_gather = 4; SET parallel_setup_cost = 0; SET parallel_tuple_cost = 0"
q="SELECT count(datelib.try_to_date(d, 'MM/DD/YY')) FROM bad"
printf '| `%s`, 4 workers | %.0f |\n' "$q" "$(best "$parallel" "$q")"
