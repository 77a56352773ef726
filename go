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
  nlohmann-json3-dev libhowardhinnant-date-dev libboost-dev libssl-dev libsqlite3-dev libpq-dev postgresql libhiredis-dev redis-server libcurl4-openssl-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libfribidi-dev libharfbuzz-dev libfontconfig-dev
  libpng-dev libfreetype-dev
  fonts-noto-core myspell-fa xvfb xauth python3 xdg-utils
  clang libclang-rt-14-dev
  haproxy
)

# Registers wordgame:// links for this user: a desktop entry that runs the built client with the
# link (which hands it to a running game), made the handler of x-scheme-handler/wordgame.
# Only `./go play` does this, so building and testing (also from a temporary clone) never repoint
# the user's handler. Skipped quietly where xdg-mime is missing.
register_links() {
  command -v xdg-mime >/dev/null 2>&1 || return 0
  local apps=${XDG_DATA_HOME:-$HOME/.local/share}/applications
  mkdir -p "$apps"
  cat >"$apps/wordgame.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=wordgame
Exec="$BUILD/src/app/wordgame" %u
Terminal=false
NoDisplay=true
MimeType=x-scheme-handler/wordgame;
EOF
  xdg-mime default wordgame.desktop x-scheme-handler/wordgame >/dev/null 2>&1 || true
}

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

# Parallel jobs for every build and test run: the machine's cores, at most 8, since other builds
# may share the machine (a 2-core machine gets 2, not an oversubscribed 8).
jobs() {
  local cores
  cores=$(nproc 2>/dev/null || echo 2)
  echo $(( cores < 8 ? cores : 8 ))
}

# Configures DIR (once) with the options before any --target and builds it (the targets after
# --target, else everything) with $(jobs) jobs.
build_in() {
  local dir=$1
  shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != --target ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift && targets=(--target "$@")
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  fi
  cmake --build "$dir" "${targets[@]}" -- -j"$(jobs)"
}

# The normal build (build/, or $WORDGAME_BUILD_DIR); arguments are configure options.
build() {
  build_in "$BUILD" "$@"
}

# Tests that hand work between threads (run under ThreadSanitizer by `./go tsan`).
TSAN_TESTS='^FrameOrder\.PostIsThreadSafe|^LogTest\.|^ObjectsTest\.MutatorsOffTheMainThread|^platform\.CurlHttpClient|^platform\.BeastWebSocketClient|^platform\.RecordingWebSocket|^platform\.PlatformServices|^platform\.DeepLinkSocket|^server\.|^matchlink\.LinkTest\.Stress'


# Builds the libFuzzer targets with clang and runs each for $1 seconds (default 30). New inputs
# go to build-fuzz/corpus/TARGET (the seeds in tests/fuzz/corpus stay as written); crashes go to
# build-fuzz/crashes/TARGET and are printed here.
fuzz() {
  local seconds=${1:-30}
  local dir=$ROOT/build-fuzz
  CC=clang CXX=clang++ build_in "$dir" -DWORDGAME_FUZZ=ON --target fuzz_targets
  local status=0
  for bin in $(find "$dir/tests/fuzz" -maxdepth 1 -type f -perm -u+x -name 'fuzz_*' | sort); do
    local name=${bin##*/fuzz_}
    local work=$dir/corpus/$name crashes=$dir/crashes/$name
    mkdir -p "$work" "$crashes"
    local before
    before=$(ls "$crashes" | wc -l)
    echo "== fuzz $name for ${seconds}s"
    if ! UBSAN_OPTIONS=print_stacktrace=1 "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$work" "$ROOT/tests/fuzz/corpus/$name" \
        >"$dir/fuzz_$name.log" 2>&1; then
      status=1
    fi
    grep -E '^(#[0-9]+ *DONE|stat::number_of_executed_units|stat::new_units_added)' \
      "$dir/fuzz_$name.log" || true
    if [ "$(ls "$crashes" | wc -l)" -gt "$before" ] || grep -q 'ERROR: libFuzzer\|==ERROR\|runtime error' "$dir/fuzz_$name.log"; then
      status=1
      echo "!! $name: new crash input(s) in $crashes (log $dir/fuzz_$name.log)"
      grep -E 'ERROR|runtime error|property broken|SUMMARY|#[0-9]+ 0x' "$dir/fuzz_$name.log" | head -40
      for f in $(ls -t "$crashes" | head -n $(( $(ls "$crashes" | wc -l) - before ))); do
        echo "-- $crashes/$f:"
        od -A d -c "$crashes/$f" | head -20
      done
    fi
  done
  exit $status
}

cmd=${1:-help}
shift || true
case "$cmd" in
  setup) setup ;;
  build) setup; build "$@" ;;
  test)
    setup; build
    ctest --test-dir "$BUILD" --output-on-failure -j"$(jobs)" --timeout 600 "$@"
    ;;
  play)
    setup; build; register_links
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
  fuzz) setup; fuzz "$@" ;;
  package)
    setup; build
    out=$BUILD/packages
    rm -rf "$out"
    (cd "$BUILD" && cpack -G DEB -B "$out" >/dev/null)
    for deb in "$out"/*.deb; do
      echo "== $deb"
      dpkg-deb --contents "$deb" | awk '{print $NF}'
    done
    ;;
  sanitize)
    setup; build_in "$ROOT/build-asan" -DWORDGAME_SANITIZE=ON
    # UBSan findings fail the test instead of scrolling past; leaks inside system libraries that
    # hold process-wide state are suppressed (tests/sanitizers/lsan.supp says which and why).
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
      LSAN_OPTIONS=suppressions="$ROOT/tests/sanitizers/lsan.supp" \
      ctest --test-dir "$ROOT/build-asan" --output-on-failure -j"$(jobs)" --timeout 600 "$@"
    ;;
  tsan)
    setup
    build_in "$ROOT/build-tsan" -DWORDGAME_TSAN=ON --target engine_tests platform_tests \
      wordgame_server_tests wordgame-server matchlink_tests
    # The tests that hand work between threads: posts to the engine from other threads, the
    # HTTP client's receive thread, the server (its I/O threads and the database writer), and the
    # match link's hand-over between its receive thread and the main thread.
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
      ctest --test-dir "$ROOT/build-tsan" --output-on-failure -j"$(jobs)" --timeout 600 \
      -R "$TSAN_TESTS" "$@"
    ;;
  *)
    cat <<USAGE
usage: ./go COMMAND
  setup   install the Debian packages the project needs (quiet when all are present)
  build   configure and build everything into build/
  test    setup, build and run every test (ctest)
  play    setup, build, make this build the wordgame:// handler, start the local game server
          and open the game window
  bench   setup, build and run the benchmarks
  package build the Debian packages wordgame and wordgame-server into build/packages/
  fuzz [SECONDS]  build the libFuzzer targets with clang (build-fuzz/) and run each SECONDS
                  (default 30); crashes are printed and kept in build-fuzz/crashes/
  sanitize        build with ASan+UBSan (build-asan/) and run every test there
  tsan            build with ThreadSanitizer (build-tsan/) and run the tests that use threads
USAGE
    ;;
esac
