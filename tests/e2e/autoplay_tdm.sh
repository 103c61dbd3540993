#!/bin/sh
# A team deathmatch end to end from a fresh store: `sortie --autoplay --mode 1`
# goes through the match search and plays the match to its result. The run
# exits 0, its line names victory, defeat or draw as the totals say, the
# saved coins grew by the payout the result names (5000, 2500, 3500; a first
# run seeds none), the blue total is the sum of the blue roster's kills and
# the red total the red roster's plus the player's deaths (a death of the
# player is a red point no red member is credited with), and every player
# death but one in the last five seconds was followed by a protected respawn,
# and no soldier was lost for good (each is in the field or waiting).
#   autoplay_tdm.sh SORTIE DB SEED [passive]
set -eu
sortie=$1 db=$2 seed=$3 extra=""
[ "${4:-}" = passive ] && extra="--passive"
rm -f "$db" "$db"-*
err=$db.log
out=$("$sortie" --headless --autoplay $extra --mode 1 --seed "$seed" --seconds 900 --prefs "$db" --log-level info 2>"$err")
echo "$out"
line=$(echo "$out" | grep "^autoplay: tdm ") || { echo "no match line"; tail -20 "$err"; exit 1; }
set -- $(echo "$line" | sed -n 's/^autoplay: tdm \([a-z]*\), blue \([0-9]*\) red \([0-9]*\), player kills \([0-9]*\) deaths \([0-9]*\), game time [0-9.]* s, coins \([0-9]*\)$/\1 \2 \3 \4 \5 \6/p')
[ $# -eq 6 ] || { echo "unreadable line: $line"; exit 1; }
result=$1 blue=$2 red=$3 pkills=$4 pdeaths=$5 paid=$6
if [ "$blue" -gt "$red" ]; then want=victory pay=5000
elif [ "$blue" -lt "$red" ]; then want=defeat pay=2500
else want=draw pay=3500; fi
[ "$result" = "$want" ] && [ "$paid" -eq "$pay" ] || { echo "blue $blue red $red: expected $want paying $pay"; exit 1; }
coins=$("$sortie" prefs get haveCoins --prefs "$db")
[ "$coins" -eq "$pay" ] || { echo "haveCoins $coins, expected $pay"; exit 1; }
sum() { grep "match result: team $1 " "$err" | tr ' ' '\n' | grep '^[0-9]*/[0-9]*$' | cut -d/ -f"$2" | paste -sd+ | bc; }
bk=$(sum blue 1) rk=$(sum red 1)
echo "roster kills: blue $bk, red $rk (+ player deaths $pdeaths)"
[ "$bk" -eq "$blue" ] && [ "$((rk + pdeaths))" -eq "$red" ] || { echo "totals differ from the rosters"; exit 1; }
me=$(grep "match result: team blue " "$err" | sed 's/.*deaths//' | tr ' ' '\n' | grep -c "^$pkills/$pdeaths$" || true)
[ "$me" -ge 1 ] || { echo "no blue entry with the player's $pkills/$pdeaths"; exit 1; }
field=$(sed -n 's/.*match result: in the field blue \([0-9]*\) red \([0-9]*\), waiting blue \([0-9]*\) red \([0-9]*\)$/\1 \2 \3 \4/p' "$err")
set -- $field
[ $# -eq 4 ] && [ $(($1 + $3)) -eq 4 ] && [ $(($2 + $4)) -eq 5 ] || { echo "soldiers lost for good: $field"; exit 1; }
back=$(grep -c "the player is back at a team A spawn point, protected" "$err" || true)
[ "$back" -ge $((pdeaths - 1)) ] && [ "$back" -le "$pdeaths" ] || { echo "$pdeaths deaths, $back respawns"; exit 1; }
