#!/bin/sh
# The cost of an air-strike mission played headless at the 60 Hz frame, on
# one core: the whole mission as a process (start-up, the flight to its
# last kill, the victory banner and the result screen), and the same run
# stopped after its first frame, so the difference is the play: the flight
# and the result screens after it (those frames are counted against the
# flight's game time, so the figures err on the slow side). Prints the
# multiple of real time and the mean cost of a frame of it (the jet, three
# enemy aircraft, their rounds and missiles).
#   bench/airstrike_speed.sh [BUILD_DIR] [EPISODE] [MISSION] [SEED] [CORE]
set -eu
build=${1:-build} episode=${2:-0} mission=${3:-5} seed=${4:-1} core=${5:-2}
sortie=$build/apps/sortie/sortie
db=$(mktemp -d)/air.db
run() {  # prints the processor seconds (user + sys) of one run
  rm -f "$db" "$db"-*
  /usr/bin/time -f "%U %S" -o "$db.time" taskset -c "$core" "$sortie" --headless --mode 0 --episode "$episode" \
    --mission "$mission" --seed "$seed" --prefs "$db" --log-level error "$@" > "$db.out" || true
  set -- $(tail -1 "$db.time")
  echo "$1 + $2" | bc -l
}
whole=$(run --autoplay)
line=$(grep "^autoplay:" "$db.out")
game=$(echo "$line" | sed -n 's/.*game time \([0-9.]*\) s.*/\1/p')
echo "$line"
start=$(run --frames 1)
play=$(echo "$whole - $start" | bc -l)
echo "whole mission: $whole s processor, start-up $start s ($(nproc) cores, pinned to core $core)"
echo "play: $game s of game in $play s of processor: $(echo "scale=0; $game / $play" | bc -l)x real time," \
  "$(echo "scale=1; $play * 1000000 / ($game * 60)" | bc -l) us a frame"
