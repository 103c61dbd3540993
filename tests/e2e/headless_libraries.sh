#!/bin/sh
# A headless mission loads no window, GL, sound or HTTP library: those are
# opened on first use (a window, a sound, an http(s) fetch), so a run that
# needs none of them pays nothing for them at start. The dynamic loader's own
# record (LD_DEBUG=files) lists every library the process opened.
#   headless_libraries.sh SORTIE WORK_DIR
set -eu
sortie=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
# 30 frames of a mission: it stops unfinished, which exits 1.
status=0
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" "$sortie" --headless --autoplay --mode 0 --episode 0 --mission 0 \
  --seed 1 --frames 30 --prefs "$work/prefs.db" --log-level warning >/dev/null || status=$?
[ "$status" -le 1 ] || { echo "the run failed ($status)"; exit 1; }
opened=$(cat "$work"/ld.* | sed -n 's/.*file=\([^ ]*\).*generating link map.*/\1/p' | sort -u)
[ -n "$opened" ] || { echo "the loader's record lists no library"; exit 1; }
echo "$opened" | grep -q 'libsortie\.so' || { echo "the loader's record does not name libsortie.so:"; echo "$opened"; exit 1; }
bad=$(echo "$opened" | grep -E 'lib(epoxy|GL|GLX|EGL|SDL2|ssl|crypto|cpp-httplib|sortie_http)[^/]*\.so' || true)
if [ -n "$bad" ]; then
  echo "a headless run opened:"
  echo "$bad"
  exit 1
fi
echo "opened $(echo "$opened" | wc -l) libraries, none for a window or HTTP"
rm -rf "$work"
