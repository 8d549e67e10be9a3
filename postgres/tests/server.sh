#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, in a fresh folder under
# /tmp whose path is kept in FILE:
#   server.sh start FILE   initdb, then the server listening on a Unix
#                          socket in that folder only (no TCP)
#   server.sh stop FILE    the server stopped, the folder removed
# As root, the cluster is the postgres user's (initdb refuses root).
set -euo pipefail
what=$1
file=$2
bin=$(pg_config --bindir)
as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
case $what in
start)
  dir=$(mktemp -d /tmp/datelib-pg.XXXXXX)
  echo "$dir" >"$file"
  if [ "$(id -u)" = 0 ]; then chown postgres "$dir"; fi
  as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses='' -k $dir -c fsync=off -c max_parallel_workers_per_gather=4" start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  echo "server on the socket in $dir"
  ;;
stop)
  [ -f "$file" ] || exit 0
  dir=$(cat "$file")
  as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir" "$file"
  ;;
*)
  echo "usage: server.sh start|stop FILE" >&2
  exit 2
  ;;
esac
