#!/usr/bin/env bash
# Fuzzes one data reader with libFuzzer:
#   tools/fuzz.sh scene|weapons|animator|settings SECONDS
# Builds build-fuzz (clang, AddressSanitizer + UndefinedBehaviorSanitizer +
# libFuzzer coverage; `tools/setup.sh fuzz` installs clang) when it is missing.
# The corpus grows in build-fuzz/corpus/TARGET, seeded from assets/ and
# fuzz/cases/TARGET; an input that crashes, hangs or leaks is written to
# build-fuzz/crashes/TARGET/ and the run exits non-zero. Copy such a file into
# fuzz/cases/TARGET/ once it is mended: the ordinary tests replay that folder.
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:-}"
seconds="${2:-60}"
case "$target" in
  scene) seeds=(assets/scenes assets/templates) ;;
  weapons) seeds=(assets/data) ;;
  animator) seeds=(assets/animators) ;;
  settings) seeds=() ;;
  *)
    echo "usage: tools/fuzz.sh scene|weapons|animator|settings SECONDS" >&2
    exit 2
    ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "tools/fuzz.sh: SECONDS is a whole number" >&2; exit 2; }

build="${SORTIE_FUZZ_BUILD:-build-fuzz}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DSORTIE_FUZZ=ON -DSORTIE_SANITIZE=ON \
    -DSORTIE_BUILD_TESTS=OFF -DSORTIE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" --parallel "${SORTIE_FUZZ_JOBS:-4}" >/dev/null

mkdir -p "$build/corpus/$target" "$build/crashes/$target"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
echo "fuzz: $target for ${seconds} s"
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 -max_len=131072 \
  -print_final_stats=1 -artifact_prefix="$build/crashes/$target/" -dict=fuzz/json.dict \
  "$build/corpus/$target" "${seeds[@]}" "fuzz/cases/$target"
