#!/bin/sh
# Runs bench_server_load ROUNDS times for each setting named and prints the key lines of every
# run, SQLite, PostgreSQL and two nodes alternating so they share the machine's state. Each
# PostgreSQL run gets a database of its own, made with psql in the cluster at PG (an address
# without a database name, e.g. postgresql://wordgame@127.0.0.1:5432).
#   load_rounds.sh BENCH ROUNDS PG REDIS SETTING... -- [bench flags]
# SETTING is sqlite, postgres or nodes2.
set -eu
bench=$1 rounds=$2 pg=$3 redis=$4
shift 4
settings=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do settings="$settings $1"; shift; done
[ $# -gt 0 ] && shift
round=1
while [ "$round" -le "$rounds" ]; do
  for setting in $settings; do
    database=""
    if [ "$setting" != sqlite ]; then
      name="load_$(date +%s%N)"
      psql -q "$pg/postgres" -c "CREATE DATABASE $name" >/dev/null
      database="$pg/$name"
    fi
    echo "== $setting round $round, $(uptime | sed 's/.*load average/load average/')"
    case "$setting" in
      sqlite) "$bench" --idle 0 "$@" ;;
      postgres) "$bench" --idle 0 --database "$database" "$@" ;;
      nodes2) "$bench" --idle 0 --nodes 2 --bus "$redis" --database "$database" "$@" ;;
    esac | grep -E '^(nodes|matches/s|submit->|node [0-9]|clients CPU|error-queue)'
    [ -n "$database" ] && psql -q "$pg/postgres" -c "DROP DATABASE $name" >/dev/null 2>&1 || true
  done
  round=$((round + 1))
done
