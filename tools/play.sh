#!/usr/bin/env bash
# Starts the local game server and the client against it (the window, or headless with
# --headless / --control / --script); stops the server when the client ends.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: tools/play.sh BUILD_DIR [wordgame flags...]   (./go play passes its build folder)" >&2
  exit 2
fi
BUILD=$1; shift
DATA=${XDG_DATA_HOME:-$HOME/.local/share}/wordgame-server
SERVER=$BUILD/server/wordgame-server
CLIENT=$BUILD/src/app/wordgame
PORT=${WORDGAME_PORT:-8443}

for tool in "$SERVER" "$CLIENT"; do
  [ -x "$tool" ] || { echo "play: $tool is missing; build first (./go build)" >&2; exit 1; }
done

# The window needs a display; say so before starting a server nobody will play against.
# (--headless without --control or --script would only run silently.)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  case " $* " in
    *" --headless "*|*" --control "*|*" --script "*) ;;
    *)
      echo "play: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so the game window cannot open." >&2
      echo "play: to play without a window, drive the client through its control protocol:" >&2
      echo "play:   ./go play --headless --control stdio   (one command a line on stdin; see docs/automation.md)" >&2
      exit 1
      ;;
  esac
fi

mkdir -p "$DATA"
port_file=$(mktemp)
"$SERVER" --data-dir "$DATA" --port "$PORT" --port-file "$port_file" >>"$DATA/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -f "$port_file"' EXIT

# The client trusts the CA the server writes on its first start: wait until it listens.
for _ in $(seq 100); do
  [ -s "$port_file" ] && break
  kill -0 "$server_pid" 2>/dev/null || { echo "play: the server did not start; see $DATA/server.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$port_file" ] || { echo "play: the server did not answer within 10 s; see $DATA/server.log" >&2; exit 1; }
echo "play: server on https://127.0.0.1:$(cat "$port_file")/ (log: $DATA/server.log)" >&2

"$CLIENT" --server "https://127.0.0.1:$(cat "$port_file")/" --ca-file "$DATA/ca.pem" "$@"
