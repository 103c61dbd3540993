#!/usr/bin/env bash
# Every story mission played once by the autoplay bot, headless, one process
# per mission, JOBS at a time; each run has a fresh preference store and at
# most 15 minutes of game time. Prints each mission's result line, then a
# table by mission kind: won, lost and not ended within the time limit. Exits
# 1 when a mission did not end (a mission that cannot end is a fault).
#
#   tools/story_sweep.sh [BUILD_DIR] [JOBS] [SEED]      # defaults: build 4 1
#   SWEEP_EPISODES="0 3" SWEEP_MISSIONS="4 9" tools/story_sweep.sh build 4 1
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
jobs=${2:-4}
seed=${3:-1}
limit=${SWEEP_SECONDS:-900}
bin=$build/apps/sortie/sortie
[ -x "$bin" ] || { echo "story_sweep: no $bin (build first)" >&2; exit 2; }
episodes=${SWEEP_EPISODES:-"0 1 2 3 4"}
missions=${SWEEP_MISSIONS:-$(seq -s ' ' 0 49)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for e in $episodes; do for m in $missions; do echo "$e $m"; done; done |
  xargs -P "$jobs" -L 1 sh -c '
    e=$1; m=$2
    line=$("$0" --headless --autoplay --mode 0 --episode "$e" --mission "$m" --seed '"$seed"' \
           --seconds '"$limit"' --prefs "'"$work"'/p-$e-$m.db" --log-level off 2>/dev/null | grep "^autoplay:" | tail -1)
    [ -n "$line" ] || line="autoplay: no result line"
    echo "$e $m $line" > "'"$work"'/r-$e-$m.txt"' "$bin"

cat "$work"/r-*.txt | sort -n -k1,1 -k2,2 > "$work/all.txt"
awk '{ printf "%d-%02d %s\n", $1 + 1, $2 + 1, substr($0, index($0, "autoplay:")) }' "$work/all.txt"
echo
awk '
  {
    kind = "?"
    if (match($0, /kind [a-z]+/)) kind = substr($0, RSTART + 5, RLENGTH - 5)
    kinds[kind] = 1
    if ($0 ~ /autoplay: victory/) won[kind]++
    else if ($0 ~ /autoplay: defeat/) lost[kind]++
    else { open[kind]++; stuck = stuck " " ($1 + 1) "-" ($2 + 1) }
  }
  END {
    printf "%-8s %5s %5s %9s\n", "kind", "won", "lost", "not ended"
    n = split("waves bomb flag rescue boss", order, " ")
    for (i = 1; i <= n; i++) listed[order[i]] = 1
    for (k in kinds) if (!(k in listed)) order[++n] = k
    for (i = 1; i <= n; i++) {
      k = order[i]
      if (!(k in kinds)) continue
      printf "%-8s %5d %5d %9d\n", k, won[k], lost[k], open[k]; tw += won[k]; tl += lost[k]; to += open[k]
    }
    printf "%-8s %5d %5d %9d\n", "all", tw, tl, to
    if (to > 0) { print "not ended:" stuck; exit 1 }
  }' "$work/all.txt"
