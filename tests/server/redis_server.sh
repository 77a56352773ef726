#!/bin/sh
# A throwaway Redis for the server tests: started in STATE_DIR, listening only on 127.0.0.1 at a
# free port (or PORT when given, to start it again where it was), with nothing written to disk,
# run as an unprivileged user. "start" writes its address to STATE_DIR/address ("missing" when
# redis-server is not installed); "stop" stops it and removes STATE_DIR. A watchdog stops it
# after an hour should "stop" never come.
set -eu
action=$1
state=$2
port=${3:-}

as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop_server() {
  [ -f "$state/watchdog.pid" ] && kill -- "-$(cat "$state/watchdog.pid")" 2>/dev/null || true
  if [ -f "$state/redis.pid" ]; then
    pid=$(cat "$state/redis.pid")
    kill "$pid" 2>/dev/null || true
    # Up to five seconds for it to go; then it is killed.
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$state/redis.pid"
  fi
}

case "$action" in
start)
  if [ -z "$port" ]; then rm -rf "$state"; fi
  mkdir -p "$state"
  if ! server=$(command -v redis-server 2>/dev/null); then
    echo missing > "$state/address"
    echo "redis-server is missing: the tests of several nodes are skipped"
    exit 0
  fi
  [ "$(id -u)" = 0 ] && chown nobody "$state"
  [ -n "$port" ] || port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  as_owner "$server" --bind 127.0.0.1 --port "$port" --save "" --appendonly no --databases 256 --dir "$state" \
    --daemonize yes --pidfile "$state/redis.pid" --logfile "$state/redis.log" --protected-mode yes
  # Ready once it answers.
  i=0
  until redis-cli -h 127.0.0.1 -p "$port" ping >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -lt 100 ] || { cat "$state/redis.log"; exit 1; }
    sleep 0.05
  done
  echo "redis://127.0.0.1:$port" > "$state/address"
  setsid sh -c "sleep 3600; kill \$(cat '$state/redis.pid')" >/dev/null 2>&1 </dev/null &
  echo $! > "$state/watchdog.pid"
  echo "Redis for the tests on 127.0.0.1:$port"
  ;;
stop)
  stop_server
  [ "${3:-}" = keep ] || rm -rf "$state"
  ;;
*)
  echo "usage: $0 start STATE_DIR [PORT] | stop STATE_DIR [keep]" >&2
  exit 2
  ;;
esac
