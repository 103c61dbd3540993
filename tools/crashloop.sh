#!/usr/bin/env bash
# The kill -9 harness: tools/crashloop.sh N [JOBS]
# N runs (half of them the store writer, half autoplay story missions), each
# killed with SIGKILL at a random moment, JOBS at a time (default 3). After
# each kill the store must open as itself (not moved aside as damaged), a
# writer's every acknowledged write must be in it, and a mission's saved kill
# total must never go down. Each worker keeps one store for 25 runs, then
# starts a fresh one. Needs the build (tools/setup.sh build); uses `build`, or
# SORTIE_BUILD. Prints one summary line; exits 1 when anything was lost or
# damaged.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${SORTIE_BUILD:-build}"
writer="$build/tests/prefs_crash_writer"
game="$build/apps/sortie/sortie"

if [ "${1:-}" = "--worker" ]; then
  # One worker: runs FIRST..LAST, one result line per run.
  first="$2" last="$3" dir="$4"
  store=""
  kills=0
  for ((i = first; i <= last; i++)); do
    if (( (i - first) % 25 == 0 )); then
      store="$dir/store-$i.db"
      kills=0
    fi
    # A moment within the run: a writer writes for up to 0.25 s; a mission
    # (start, scene load, play, result and its saves) takes about 0.25-0.3 s.
    delay="$(printf '0.%03d' $((RANDOM % 300)))"
    if (( i % 2 == 0 )); then
      acks="$dir/acks-$i"
      : >"$acks"  # a kill before the writer's shell opens it leaves no acknowledgement
      "$writer" write "$store" >>"$acks" &
      pid=$!
      sleep "$(printf '0.%03d' $((RANDOM % 250)))"
      kill -9 "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
      lastack="$(tail -n 1 "$acks" || true)"
      nacks="$(wc -l <"$acks")"
      rm -f "$acks"
      [ -n "$lastack" ] || lastack=-1
      rc=0
      msg="$("$writer" check "$store" "$lastack")" || rc=$?
      echo "writer $rc $nacks $msg"
    else
      "$game" --headless --autoplay --mode 0 --episode 0 --mission 0 --seed "$i" --prefs "$store" \
        --log-level off >/dev/null 2>&1 &
      pid=$!
      sleep "$delay"
      killed=1
      kill -9 "$pid" 2>/dev/null || killed=0
      wait "$pid" 2>/dev/null || true
      rc=0
      now="$("$writer" open "$store" PlayerKills)" || rc=$?
      if [ "$rc" = 0 ] && (( now < kills )); then
        rc=1
        now="lost: PlayerKills went from $kills to $now"
      fi
      [ "$rc" = 0 ] && kills="$now"
      echo "mission $rc $killed $now"
    fi
  done
  exit 0
fi

runs="${1:-}"
jobs="${2:-3}"
if ! [[ "$runs" =~ ^[0-9]+$ && "$jobs" =~ ^[1-9][0-9]*$ ]] || (( runs < 2 )); then
  echo "usage: tools/crashloop.sh N [JOBS]   (N >= 2 runs, JOBS at a time)" >&2
  exit 2
fi
if [ ! -x "$writer" ] || [ ! -x "$game" ]; then
  echo "tools/crashloop.sh: build $build first (tools/setup.sh build)" >&2
  exit 1
fi

dir="$(mktemp -d "${TMPDIR:-/tmp}/sortie-crashloop.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
per=$(( (runs + jobs - 1) / jobs ))
start=$SECONDS
for ((w = 0; w < jobs; w++)); do
  first=$((w * per))
  last=$((first + per - 1))
  (( last >= runs )) && last=$((runs - 1))
  (( first > last )) && continue
  mkdir -p "$dir/w$w"
  "$0" --worker "$first" "$last" "$dir/w$w" >"$dir/w$w.log" &
done
wait
cat "$dir"/w*.log | awk -v runs="$runs" -v secs=$((SECONDS - start)) '
  $1 == "writer"  { writers++; acked += $3; if ($2 == 1) lost++; if ($2 == 3) damaged++; if ($2 != 0) bad = bad "\n  " $0 }
  $1 == "mission" { missions++; if ($3 == 1) killed++; if ($2 == 1) lost++; if ($2 == 3) damaged++; if ($2 != 0) bad = bad "\n  " $0 }
  END {
    if (writers + missions != runs) { printf "crashloop: only %d of %d runs reported\n", writers + missions, runs; exit 1 }
    printf "crashloop: %d runs in %d s: %d writers killed (%d acknowledged writes), %d missions (%d killed, %d ended first); %d lost, %d damaged%s\n",
      writers + missions, secs, writers, acked, missions, killed, missions - killed, lost, damaged, bad
    exit (lost + damaged > 0)
  }'
