#!/bin/sh
# The cost of a team deathmatch played headless at the 60 Hz frame, on one
# core: the whole match (search, load, play to 50 kills or the clock) as a
# process, and the same run stopped 20 s after its start (the search and
# about 2 s of the match), so the difference is
# the play alone. Prints processor seconds per simulated second
# and the mean cost of a match frame (nine soldiers and the player alive for
# most of it).
#   bench/tdm_speed.sh [BUILD_DIR] [SEED] [CORE]
set -eu
build=${1:-build} seed=${2:-1} core=${3:-2}
sortie=$build/apps/sortie/sortie
db=$(mktemp -d)/tdm.db
run() {  # prints "user+sys game_time line"
  rm -f "$db" "$db"-*
  /usr/bin/time -f "%U %S" -o "$db.time" taskset -c "$core" "$sortie" --headless --autoplay --mode 1 --seed "$seed" \
    --prefs "$db" --log-level error "$@" > "$db.out" || true
  set -- $(tail -1 "$db.time")
  echo "$(echo "$1 + $2" | bc -l)"
}
whole=$(run)
line=$(grep "^autoplay: tdm" "$db.out")
game=$(echo "$line" | sed -n 's/.*game time \([0-9.]*\) s.*/\1/p')
echo "$line"
start=$(run --seconds 20)
early=$(sed -n 's/.*game time \([0-9.]*\) s.*/\1/p' "$db.out")
frames=$(echo "($game - $early) * 60" | bc -l)
echo "whole match: $whole s processor for $game s of game ($(nproc) cores, pinned to core $core)"
echo "processor s per simulated s: $(echo "scale=5; $whole / $game" | bc -l) (target 0.005)"
echo "the first $early s of the match with the search and start-up: $start s; per later match frame: $(echo "scale=2; ($whole - $start) * 1000000 / $frames" | bc -l) us"
