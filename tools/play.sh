#!/usr/bin/env bash
# Starts the local game server and the client window against it; stops the server when the
# window closes.
set -euo pipefail
BUILD=$1; shift
DATA=${XDG_DATA_HOME:-$HOME/.local/share}/wordgame-server
SERVER=$BUILD/server/wordgame-server
CLIENT=$BUILD/src/app/wordgame
PORT=${WORDGAME_PORT:-8443}

mkdir -p "$DATA"
port_file=$(mktemp)
"$SERVER" --data-dir "$DATA" --port "$PORT" --port-file "$port_file" >>"$DATA/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; rm -f "$port_file"' EXIT

# The client trusts the CA the server writes on its first start: wait until it listens.
for _ in $(seq 100); do
  [ -s "$port_file" ] && break
  kill -0 "$server_pid" 2>/dev/null || { echo "play: the server did not start; see $DATA/server.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$port_file" ] || { echo "play: the server did not answer within 10 s; see $DATA/server.log" >&2; exit 1; }
echo "play: server on https://127.0.0.1:$(cat "$port_file")/ (log: $DATA/server.log)"

"$CLIENT" --server "https://127.0.0.1:$(cat "$port_file")/" --ca-file "$DATA/ca.pem" "$@"
