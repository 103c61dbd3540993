#!/bin/sh
# The executable end to end from a fresh store: `sortie --autoplay --missions N`
# wins N story missions through the result screen's Next button, each result
# line names the coins paid, the saved balance is 400 x kills + 600 x
# headshots summed over the lines (a first run seeds no coins) and
# "Episode_0" is N.
#   autoplay_pays.sh SORTIE DB N
set -eu
sortie=$1 db=$2 n=$3
rm -f "$db" "$db"-*
out=$("$sortie" --headless --autoplay --mode 0 --episode 0 --mission 0 --seed 1 --missions "$n" --prefs "$db" --log-level warning)
echo "$out"
lines=$(echo "$out" | grep -c '^autoplay: victory, ')
[ "$lines" -eq "$n" ] || { echo "expected $n victories, got $lines"; exit 1; }
expected=0
for pair in $(echo "$out" | sed -n 's/^autoplay: victory, kills \([0-9]*\)\/[0-9]*, headshots \([0-9]*\), coins \([0-9]*\),.*/\1:\2:\3/p'); do
  k=${pair%%:*} rest=${pair#*:}; h=${rest%%:*} c=${rest#*:}
  [ "$c" -eq $((400 * k + 600 * h)) ] || { echo "line pays $c for $k kills, $h headshots"; exit 1; }
  expected=$((expected + c))
done
coins=$("$sortie" prefs get haveCoins --prefs "$db")
progress=$("$sortie" prefs get Episode_0 --prefs "$db")
echo "haveCoins $coins (expected $expected), Episode_0 $progress (expected $n)"
[ "$coins" -eq "$expected" ] && [ "$progress" -eq "$n" ]
