#!/bin/sh
# The executable end to end from a fresh store. `sortie --autoplay --missions N`
# wins N story missions through the result screen's Next button; each result
# line names the coins paid, the saved balance is 400 x kills + 600 x
# headshots summed over the lines (a first run seeds no coins) and
# "Episode_0" is N. With "lose", the bot stops fighting after 1 kill: the
# failed screen pays the attempt the same way, the run exits 1 and
# "Episode_0" stays 0.
#   autoplay_pays.sh SORTIE DB N [lose]
set -eu
sortie=$1 db=$2 n=$3 mode=${4:-win}
rm -f "$db" "$db"-*
if [ "$mode" = lose ]; then
  rc=0
  out=$("$sortie" --headless --autoplay --passive-after 1 --seconds 600 --mode 0 --episode 0 --mission 0 --seed 1 --prefs "$db" --log-level warning) || rc=$?
  [ "$rc" -eq 1 ] || { echo "a lost mission exits 1, not $rc"; exit 1; }
  outcome=defeat progress_expected=0
  echo "$out" | grep -q "^autoplay: defeat, kills 1/" || { echo "$out: expected 1 kill before the defeat"; exit 1; }
else
  out=$("$sortie" --headless --autoplay --mode 0 --episode 0 --mission 0 --seed 1 --missions "$n" --seconds 900 --prefs "$db" --log-level warning)
  outcome=victory progress_expected=$n
fi
echo "$out"
lines=$(echo "$out" | grep -c "^autoplay: $outcome, ")
[ "$lines" -eq "$n" ] || { echo "expected $n lines of $outcome, got $lines"; exit 1; }
expected=0
for pair in $(echo "$out" | sed -n 's/^autoplay: [a-z]*, kills \([0-9]*\)\/[0-9]*, headshots \([0-9]*\), coins \([0-9]*\),.*/\1:\2:\3/p'); do
  k=${pair%%:*} rest=${pair#*:}; h=${rest%%:*} c=${rest#*:}
  [ "$c" -eq $((400 * k + 600 * h)) ] || { echo "line pays $c for $k kills, $h headshots"; exit 1; }
  expected=$((expected + c))
done
coins=$("$sortie" prefs get haveCoins --prefs "$db")
progress=$("$sortie" prefs get Episode_0 --prefs "$db")
echo "haveCoins $coins (expected $expected), Episode_0 $progress (expected $progress_expected)"
[ "$coins" -eq "$expected" ] && [ "$progress" -eq "$progress_expected" ]
