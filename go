#!/usr/bin/env bash
# One command each: setup, build, test, play, bench.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
BUILD=${WORDGAME_BUILD_DIR:-$ROOT/build}

# Every Debian package that building, playing and testing need.
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libhowardhinnant-date-dev libboost-dev libssl-dev libsqlite3-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfribidi-dev libharfbuzz-dev libfontconfig-dev
  libpng-dev libfreetype-dev
  fonts-noto-core myspell-fa xvfb xauth
)

setup() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  fi
  cmake --build "$BUILD" -- -j"$(nproc)"
}

cmd=${1:-help}
shift || true
case "$cmd" in
  setup) setup ;;
  build) setup; build "$@" ;;
  test)
    setup; build
    ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" --timeout 600 "$@"
    ;;
  play)
    setup; build
    exec "$ROOT/tools/play.sh" "$BUILD" "$@"
    ;;
  bench)
    setup; build
    status=0
    for b in $(find "$BUILD" -type f -perm -u+x -name 'bench_*' | sort); do
      echo "== $(basename "$b")"
      "$b" "$@" || status=1
    done
    exit $status
    ;;
  *)
    cat <<USAGE
usage: ./go COMMAND
  setup   install the Debian packages the project needs (quiet when all are present)
  build   configure and build everything into build/
  test    setup, build and run every test (ctest)
  play    setup, build, start the local game server and open the game window
  bench   setup, build and run the benchmarks
USAGE
    ;;
esac
