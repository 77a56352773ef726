#!/bin/sh
# A throwaway PostgreSQL cluster for the server tests: made in STATE_DIR, listening only on
# 127.0.0.1 at a free port, run as an unprivileged user. "start" writes its address to
# STATE_DIR/address ("missing" when the PostgreSQL programs are not installed); "stop" stops it
# and removes STATE_DIR. A watchdog stops it after an hour should "stop" never come. "halt" stops
# the database server but keeps its data, and "resume" starts it again on the same port, for
# tests of a database that goes away for a while.
set -eu
action=$1
state=$2

find_tool() {
  command -v "$1" 2>/dev/null && return 0
  for dir in /usr/lib/postgresql/*/bin; do
    [ -x "$dir/$1" ] && { echo "$dir/$1"; return 0; }
  done
  return 1
}

as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

run_server() {
  port=$(cat "$state/port")
  as_owner "$pg_ctl" -D "$state/data" -l "$state/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $state -c fsync=off -c max_connections=200" start >/dev/null
}

case "$action" in
start)
  rm -rf "$state"
  mkdir -p "$state"
  if ! initdb=$(find_tool initdb) || ! pg_ctl=$(find_tool pg_ctl); then
    echo missing > "$state/address"
    echo "PostgreSQL programs (initdb, pg_ctl) are missing: the PostgreSQL run of the server tests is skipped"
    exit 0
  fi
  [ "$(id -u)" = 0 ] && chown nobody "$state"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  as_owner "$initdb" -D "$state/data" -U wordgame --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync >"$state/initdb.log" 2>&1 ||
    { cat "$state/initdb.log"; exit 1; }
  # A test cluster: fsync off makes the many small databases quick to create; the server's own
  # durability is tested by killing the server, not the database.
  echo "$port" > "$state/port"
  run_server
  echo "postgresql://wordgame@127.0.0.1:$port" > "$state/address"
  # The watchdog holds no descriptor of ctest's, so the setup test ends at once; it runs in a
  # process group of its own, so "stop" ends it together with its sleep.
  setsid sh -c "sleep 3600; runuser -u nobody -- '$pg_ctl' -D '$state/data' -m immediate stop 2>/dev/null ||
               '$pg_ctl' -D '$state/data' -m immediate stop" >/dev/null 2>&1 </dev/null &
  echo $! > "$state/watchdog.pid"
  echo "PostgreSQL test cluster on 127.0.0.1:$port"
  ;;
stop)
  [ -f "$state/watchdog.pid" ] && kill -- "-$(cat "$state/watchdog.pid")" 2>/dev/null || true
  if [ -d "$state/data" ] && pg_ctl=$(find_tool pg_ctl); then
    as_owner "$pg_ctl" -D "$state/data" -m fast -w stop >/dev/null || true
  fi
  rm -rf "$state"
  ;;
halt)
  pg_ctl=$(find_tool pg_ctl)
  as_owner "$pg_ctl" -D "$state/data" -m fast -w stop >/dev/null
  ;;
resume)
  pg_ctl=$(find_tool pg_ctl)
  run_server
  ;;
*)
  echo "usage: $0 start|stop|halt|resume STATE_DIR" >&2
  exit 2
  ;;
esac
