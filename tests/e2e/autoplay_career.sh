#!/bin/sh
# A career from a fresh store, through the menu only: `sortie --autoplay
# --missions N` without --mode accepts the privacy notice, claims the daily
# reward, plays N story missions picked on the mission map and shops between
# them. It wins every mission, "Episode_0" ends at N, the saved coins are the
# missions' pay plus the first day's daily reward (500) less the prices of
# what it bought, and a bought weapon is owned and equipped.
#   autoplay_career.sh SORTIE DB N WEAPONS_JSON
set -eu
sortie=$1 db=$2 n=$3 weapons=$4
rm -f "$db" "$db"-*
out=$("$sortie" --headless --autoplay --missions "$n" --seed 1 --now 2026-12-25T10:00:00 --prefs "$db" --log-level warning)
echo "$out"
last=$(echo "$out" | tail -n 1)
echo "$last" | grep -q "^autoplay: career, missions $n, won $n, coins [0-9]*, bought \[[0-9, ]*\]$" || { echo "bad last line"; exit 1; }
paid=0
for c in $(echo "$out" | sed -n 's/^autoplay: victory, .*, coins \([0-9]*\),.*/\1/p'); do paid=$((paid + c)); done
ids=$(echo "$last" | sed 's/.*bought \[\(.*\)\]/\1/' | tr -d ',')
[ -n "$ids" ] || { echo "bought nothing"; exit 1; }
spent=0
primary=$("$sortie" prefs get PrimaryWeaponID --prefs "$db")
secondary=$("$sortie" prefs get SecondaryWeaponID --prefs "$db")
equipped=0
for id in $ids; do
  # The catalogue entry of weapon $id: its ownership key and price.
  entry=$(awk -v id="$id" '/"id":/ { gsub(/[^0-9]/, "", $0); cur = $0 } cur == id && /"(tag|price)":/ { print }' "$weapons")
  price=$(echo "$entry" | sed -n 's/.*"price": *\([0-9]*\).*/\1/p')
  tag=$(echo "$entry" | sed -n 's/.*"tag": *"\([^"]*\)".*/\1/p')
  spent=$((spent + price))
  [ "$("$sortie" prefs get "$tag" --prefs "$db")" -eq 1 ] || { echo "weapon $id ($tag) not owned"; exit 1; }
  [ "$id" -eq "$primary" ] || [ "$id" -eq "$secondary" ] && equipped=1
done
coins=$("$sortie" prefs get haveCoins --prefs "$db")
progress=$("$sortie" prefs get Episode_0 --prefs "$db")
expected=$((paid + 500 - spent))
echo "haveCoins $coins (expected $paid + 500 - $spent = $expected), Episode_0 $progress (expected $n), equipped $equipped"
[ "$coins" -eq "$expected" ] && [ "$progress" -eq "$n" ] && [ "$equipped" -eq 1 ]
