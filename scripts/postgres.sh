#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for tests and benchmarks: a data folder and a Unix socket
# in one temporary folder, no TCP port, run as an unprivileged user (nobody when started as
# root). Sourced by ./test; also a command:
#   scripts/postgres.sh start DIR [postgres -c options...]   prints the connection string
#   scripts/postgres.sh stop DIR

skyline_postgres_bin() {
  ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1
}

# Runs a command as the cluster's owner.
skyline_postgres_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

# skyline_postgres_start DIR [-c name=value ...]: starts the cluster and sets
# SKYLINE_POSTGRES to its connection string ("host=DIR user=skyline"; add " dbname=...").
skyline_postgres_start() {
  local dir="$1"
  shift
  local bin
  bin="$(skyline_postgres_bin)"
  [ -x "$bin/initdb" ] || { echo "postgres.sh: PostgreSQL is not installed" >&2; return 1; }
  mkdir -p "$dir"
  [ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$dir"
  skyline_postgres_as_owner "$bin/initdb" -D "$dir/data" -U skyline -A trust -E UTF8 --locale=C --no-sync \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; return 1; }
  skyline_postgres_as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses= -c unix_socket_directories=$dir -c max_connections=400 $*" start >/dev/null \
    || { cat "$dir/server.log" >&2; return 1; }
  SKYLINE_POSTGRES="host=$dir user=skyline"
}

skyline_postgres_stop() {
  local dir="$1"
  [ -d "$dir/data" ] || return 0
  skyline_postgres_as_owner "$(skyline_postgres_bin)/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    start) dir="$2"; shift 2; skyline_postgres_start "$dir" "$@"; echo "$SKYLINE_POSTGRES" ;;
    stop) skyline_postgres_stop "$2" ;;
    *) echo "usage: $0 start DIR [-c name=value ...] | stop DIR" >&2; exit 2 ;;
  esac
fi
