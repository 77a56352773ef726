#!/usr/bin/env bash
# Starts the local game server (if built) and the client window against it.
set -euo pipefail
BUILD=$1; shift
DATA=${XDG_DATA_HOME:-$HOME/.local/share}/wordgame-server
SERVER=$BUILD/server/wordgame-server
CLIENT=$BUILD/src/app/wordgame
server_pid=""
if [ -x "$SERVER" ]; then
  mkdir -p "$DATA"
  "$SERVER" --data-dir "$DATA" >"$DATA/server.log" 2>&1 &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
fi
"$CLIENT" "$@"
