#!/usr/bin/env bash
# A long check, not part of CI: plays N story missions (and team deathmatch
# matches, once the game has that mode) one after another under the
# AddressSanitizer + UndefinedBehaviorSanitizer build, with ASan's quarantine
# kept small so memory stays near what the game itself uses, and reports per
# run the outcome, sanitizer findings and peak memory.
#
#   tools/soak.sh N [JOBS]      # JOBS parallel runs (default 4, at most 4)
#
# Runs cycle through the five episodes, stepping through each one's 50
# missions by seven, with a new seed each; every tenth run is a match when --mode 1 can start one. Each run
# gets a fresh preference store. Builds build-sanitize first (the sortie
# target only) unless SORTIE_SOAK_BUILD=0. Output and sanitizer logs stay in
# $SORTIE_SOAK_DIR (default a new folder under /tmp); exits 1 when any run
# had a finding or crashed.
set -euo pipefail
cd "$(dirname "$0")/.."

n="${1:-}"
jobs="${2:-4}"
if ! [[ "$n" =~ ^[0-9]+$ ]] || [ "$n" -lt 1 ] || ! [[ "$jobs" =~ ^[0-9]+$ ]] || [ "$jobs" -lt 1 ]; then
  echo "usage: tools/soak.sh N [JOBS]   (N runs, JOBS at a time, at most 4)" >&2
  exit 2
fi
[ "$jobs" -gt 4 ] && jobs=4

build="${SORTIE_SOAK_BUILD_DIR:-build-sanitize}"
if [ "${SORTIE_SOAK_BUILD:-1}" = "1" ]; then
  cmake -S . -B "$build" -G Ninja -DSORTIE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
  cmake --build "$build" --target sortie --parallel "${SORTIE_SOAK_BUILD_JOBS:-6}" >/dev/null
fi
exe="$PWD/$build/apps/sortie/sortie"
[ -x "$exe" ] || { echo "soak: no sanitized build at $exe" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "soak: needs /usr/bin/time (Debian package time)" >&2; exit 1; }

out="${SORTIE_SOAK_DIR:-$(mktemp -d /tmp/sortie-soak.XXXXXX)}"
mkdir -p "$out"

# Whether this build can start a match (mode 1) at all.
matches=0
if "$exe" --headless --mode 1 --frames 1 --prefs "$out/probe.db" --log-level off >/dev/null 2>&1; then matches=1; fi

# One run: "index mode episode mission seed" on a line of the plan.
run_one() {
  local i="$1" mode="$2" episode="$3" mission="$4" seed="$5"
  local dir="$out/run-$i"
  mkdir -p "$dir"
  local start end status
  start=$(date +%s.%N)
  set +e
  ASAN_OPTIONS="quarantine_size_mb=16:detect_leaks=1:log_path=$dir/asan:malloc_context_size=20" \
  UBSAN_OPTIONS="print_stacktrace=1:log_path=$dir/ubsan" \
    /usr/bin/time -f "%M" -o "$dir/peak_kb" \
    "$exe" --headless --autoplay --mode "$mode" --episode "$episode" --mission "$mission" --seed "$seed" \
    --seconds 900 --prefs "$dir/prefs.db" --log-level error >"$dir/stdout" 2>"$dir/stderr"
  status=$?
  set -e
  end=$(date +%s.%N)
  local findings=0
  for f in "$dir"/asan.* "$dir"/ubsan.*; do
    [ -e "$f" ] || continue
    findings=$((findings + $(grep -c -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$f" || true)))
  done
  findings=$((findings + $(grep -c -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$dir/stderr" || true)))
  local peak result
  peak=$(tail -n 1 "$dir/peak_kb" 2>/dev/null || echo 0)
  result=$(grep -m1 -E "^autoplay: " "$dir/stdout" || echo "no result line")
  printf "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%.1f\t%s\n" "$i" "$mode" "$episode" "$mission" "$seed" "$status" "$findings" \
    "$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" "$((peak / 1024)) MB, $result" >"$dir/summary"
}
export -f run_one
export exe out

for ((i = 0; i < n; ++i)); do
  if [ "$matches" = 1 ] && [ $((i % 10)) = 9 ]; then
    echo "$i 1 $(((i / 10) % 2)) 0 $((i + 1))"
  else
    echo "$i 0 $((i % 5)) $(((i / 5 * 7) % 50)) $((i + 1))"
  fi
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$@"' _

echo "run	mode	episode	mission	seed	exit	findings	seconds	peak, result"
bad=0
total_findings=0
peak_max=0
for ((i = 0; i < n; ++i)); do
  line=$(cat "$out/run-$i/summary")
  echo "$line"
  IFS=$'\t' read -r _ _ _ _ _ status findings _ rest <<<"$line"
  total_findings=$((total_findings + findings))
  mb=${rest%% MB*}
  [ "$mb" -gt "$peak_max" ] && peak_max=$mb
  # Exit 1 is a mission lost (the bot's result line says so); anything else
  # but 0 is a crash or an error.
  if [ "$findings" -gt 0 ] || { [ "$status" != 0 ] && [ "$status" != 1 ]; }; then bad=$((bad + 1)); fi
done
won=$(cat "$out"/run-*/stdout | grep -c -E "^autoplay: (tdm )?victory" || true)
echo "soak: $n runs ($won won; team deathmatch $([ "$matches" = 1 ] && echo included || echo "not playable yet, skipped")), $total_findings sanitizer findings, $bad runs with findings or crashes, peak memory at most $peak_max MB; logs in $out"
[ "$bad" = 0 ]
