#!/usr/bin/env bash
# Installs what the game needs on Debian 12, builds it, then runs the game or the tests.
#   tools/setup.sh run [sortie options]   build and start the game
#   tools/setup.sh test                   build (warnings as errors) and run every test
#   tools/setup.sh build                  build only
#   tools/setup.sh fuzz                   build the fuzz targets (clang, libFuzzer, sanitized) in
#                                         build-fuzz and fuzz each for SORTIE_FUZZ_SECONDS (default 60)
# SORTIE_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
# SORTIE_FUZZ_SECONDS=S makes `test` fuzz each target for S seconds after the tests (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-run}"
shift || true

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libsdl2-mixer-dev libgl-dev libbullet-dev librecast-dev libsqlite3-dev
  nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core libcli11-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl1 libegl-mesa0 libgles2 xvfb python3
)

# The fuzz build only: Debian's clang and its libFuzzer.
if [ "$mode" = "fuzz" ] || [ -n "${SORTIE_FUZZ_SECONDS:-}" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [ "${SORTIE_SANITIZE:-0}" = "1" ]; then
  build_dir="build-sanitize"
  # Line tables (-g1) are all the sanitizers' reports need, at a fraction of
  # the disk that full debug information takes.
  flags=(-DSORTIE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
else
  build_dir="build"
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
[ "$mode" = "test" ] && flags+=(-DSORTIE_WERROR=ON)

if [ "$mode" != "fuzz" ]; then
  cmake -S . -B "$build_dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$build_dir" --parallel "$jobs"
fi

fuzz_all() {
  local seconds="${SORTIE_FUZZ_SECONDS:-60}"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSORTIE_FUZZ=ON -DSORTIE_SANITIZE=ON \
    -DSORTIE_BUILD_TESTS=OFF -DSORTIE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DSORTIE_FUZZ_SECONDS=$seconds" >/dev/null
  cmake --build build-fuzz --parallel "$jobs" --target fuzz_scene fuzz_weapons fuzz_animator fuzz_settings
  (cd build-fuzz && SORTIE_FUZZ_JOBS="$jobs" ctest --output-on-failure -L fuzz)
}

case "$mode" in
  fuzz)
    fuzz_all
    ;;
  run)
    exec "$build_dir/apps/sortie/sortie" "$@"
    ;;
  test)
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    (cd "$build_dir" && ctest --output-on-failure --parallel "$jobs" --timeout 600)
    if [ -n "${SORTIE_FUZZ_SECONDS:-}" ]; then fuzz_all; fi
    ;;
  build)
    ;;
  *)
    echo "usage: tools/setup.sh run|test|build|fuzz [sortie options]" >&2
    exit 2
    ;;
esac
