#!/usr/bin/env bash
# Headless speed of the game as a process, one build against another, side
# by side in one run:
#   - story mission 1-1 (seed 1) played whole by the autoplay bot, start-up
#     included, as multiples of real time (game seconds per wall second);
#   - the start-up alone (the same command stopped after its first frame);
#   - one frame of the yard fight with eight live tactical soldiers
#     (bench_soldiers BM_FrameWithTacticalSoldiersFighting/8).
# Every process runs pinned to one core; the builds take turns, run by run,
# so a change in the machine's load hits both alike. Medians are printed.
# With --instructions the two game runs also run once each under callgrind
# and their instruction counts are printed: the figures to compare on a
# shared machine whose load moves the times.
#
#   bench/mission_speed.sh [--runs N] [--cpu C] [--instructions] BUILD [BASE_BUILD]
#   bench/mission_speed.sh --prepare-base COMMIT DIR
#
# BUILD and BASE_BUILD are build folders (with apps/sortie/sortie and
# bench/bench_soldiers). --prepare-base checks COMMIT out into DIR (a git
# worktree), puts this tree's bench_soldiers.cpp in it so both builds run the
# same frame bench, and builds the two programs into DIR/build.
#
# Each build gets its own cache folder, filled by one untimed run first (a
# later launch is what is measured; the first launch of a build also bakes
# the navigation mesh). The preference file is made fresh for every run in a
# temporary folder on /dev/shm when there is one, so the figure is the game's
# work and not the disk's flush latency.
set -euo pipefail

runs=7
cpu=$(($(nproc) - 1))
instructions=0
here=$(cd "$(dirname "$0")/.." && pwd)

if [[ ${1:-} == --prepare-base ]]; then
  [[ $# -eq 3 ]] || { echo "usage: $0 --prepare-base COMMIT DIR" >&2; exit 2; }
  commit=$2 dir=$3
  git -C "$here" worktree add --detach "$dir" "$commit"
  cp "$here/bench/bench_soldiers.cpp" "$dir/bench/bench_soldiers.cpp"
  cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir/build" -j6 --target sortie bench_soldiers
  exit 0
fi

while [[ $# -gt 0 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --cpu) cpu=$2; shift 2 ;;
    --instructions) instructions=1; shift ;;
    -h|--help) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) break ;;
  esac
done
[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 [--runs N] [--cpu C] [--instructions] BUILD [BASE_BUILD]" >&2; exit 2; }
if ((instructions)) && ! command -v valgrind >/dev/null; then
  echo "$0: --instructions needs valgrind (apt-get install valgrind)" >&2
  exit 2
fi
builds=("$@")
labels=(this base)
for b in "${builds[@]}"; do
  [[ -x $b/apps/sortie/sortie ]] || { echo "$0: no $b/apps/sortie/sortie" >&2; exit 2; }
done

tmp_root=/dev/shm
[[ -d $tmp_root && -w $tmp_root ]] || tmp_root=${TMPDIR:-/tmp}
work=$(mktemp -d "$tmp_root/sortie-mission-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT

mission=(--headless --autoplay --mode 0 --episode 0 --mission 0 --seed 1)
startup=(--headless --mode 0 --episode 0 --mission 0 --seed 1 --frames 1)

# run_game INDEX ARGS...: prints "wall_s cpu_s" and leaves the output in $work/out
run_game() {
  local i=$1
  shift
  rm -f "$work"/prefs.db*
  local TIMEFORMAT='%R %U %S'
  { time XDG_CACHE_HOME="$work/cache-$i" XDG_DATA_HOME="$work/data" \
      taskset -c "$cpu" "${builds[$i]}/apps/sortie/sortie" "$@" --prefs "$work/prefs.db" \
      >"$work/out" 2>&1; } 2>"$work/time" || true
  awk '{ printf "%s %.4f\n", $1, $2 + $3 }' "$work/time"
}

# counted INDEX OUT PROGRAM ARGS...: one run under callgrind
counted() {
  local i=$1 out=$2
  shift 2
  rm -f "$work"/prefs.db*
  XDG_CACHE_HOME="$work/cache-$i" XDG_DATA_HOME="$work/data" \
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 || true
}
total_ir() { awk '/^summary:/ { print $2 }' "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for i in "${!builds[@]}"; do
  run_game "$i" "${mission[@]}" >/dev/null
  grep -m1 '^autoplay:' "$work/out" >"$work/result-$i" || { echo "$0: ${builds[$i]}: no result line" >&2; cat "$work/out" >&2; exit 1; }
  : >"$work/whole-$i"
  : >"$work/start-$i"
  : >"$work/frame-$i"
done

for ((r = 0; r < runs; ++r)); do
  for i in "${!builds[@]}"; do
    run_game "$i" "${mission[@]}" >>"$work/whole-$i"
    run_game "$i" "${startup[@]}" >>"$work/start-$i"
    bench=${builds[$i]}/bench/bench_soldiers
    if [[ -x $bench ]]; then
      XDG_CACHE_HOME="$work/cache-$i" taskset -c "$cpu" "$bench" --benchmark_filter='Fighting/8$' \
        --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null |
        awk -F, '/Fighting\/8/ { print $4 }' >>"$work/frame-$i"  # cpu_time in us
    fi
  done
done

echo "cpu $cpu of $(nproc), $runs runs each, load average $(cut -d' ' -f1-3 /proc/loadavg)"
if ((instructions)); then
  for i in "${!builds[@]}"; do
    counted "$i" "$work/cg-whole-$i" "${builds[$i]}/apps/sortie/sortie" "${mission[@]}" --prefs "$work/prefs.db"
    counted "$i" "$work/cg-start-$i" "${builds[$i]}/apps/sortie/sortie" "${startup[@]}" --prefs "$work/prefs.db"
  done
fi
for i in "${!builds[@]}"; do
  game=$(sed -n 's/.*game time \([0-9.]*\) s.*/\1/p' "$work/result-$i")
  wall=$(awk '{ print $1 }' "$work/whole-$i" | median)
  cpu_s=$(awk '{ print $2 }' "$work/whole-$i" | median)
  start=$(awk '{ print $1 }' "$work/start-$i" | median)
  frame=$( [[ -s $work/frame-$i ]] && median <"$work/frame-$i" || echo "-")
  echo "${labels[$i]} (${builds[$i]}): $(cat "$work/result-$i")"
  awk -v g="$game" -v w="$wall" -v c="$cpu_s" -v s="$start" -v f="$frame" 'BEGIN {
    printf "  mission 1-1 whole: %.1f ms wall (%.1f ms processor), %.0fx real time; start-up to the first frame %.1f ms\n",
           w * 1000, c * 1000, g / w, s * 1000
    printf "  frame with 8 live soldiers: %s us\n", f }'
  if ((instructions)); then
    whole_ir=$(total_ir "$work/cg-whole-$i") start_ir=$(total_ir "$work/cg-start-$i")
    echo "  instructions: mission whole $whole_ir, start-up $start_ir"
  fi
done
