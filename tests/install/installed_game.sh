#!/bin/sh
# The installed game stands on its own: installed into an empty prefix, the
# prefix moved elsewhere (so nothing can point back at the build or the
# source tree by path), started from / with no asset setting, it reads the
# assets beside it and the autoplay bot wins a story mission.
#   installed_game.sh CMAKE BUILD_DIR WORK_DIR
set -eu
cmake=$1 build=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
p="$work/moved"
for f in bin/sortie lib/sortie/libsortie_http.so share/sortie/scenes/GamePlay.json share/sortie/audio/rifle_shot.wav \
         share/applications/sortie.desktop share/icons/hicolor/256x256/apps/sortie.png; do
  [ -e "$p/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Runs the installed game from / with no asset setting and the given
# arguments into $out; when it fails, shows its last lines and the first
# argument.
play() {
  failed=$1
  shift
  out=$(cd / && env -u SORTIE_ASSET_DIR -u SORTIE_ASSETS "$p/bin/sortie" "$@" 2>&1) || {
    echo "$out" | tail -20
    echo "$failed"
    exit 1
  }
}
play "the installed game failed" --headless --autoplay \
  --mode 0 --episode 0 --mission 0 --seed 1 --prefs "$work/prefs.db" --log-level info
echo "$out" | grep -qx "assets from $p/share/sortie" || {
  echo "$out" | grep 'assets from' || true
  echo "the installed game did not read its own assets ($p/share/sortie)"
  exit 1
}
echo "$out" | grep '^autoplay: '
# Without its HTTP module the game still plays; an http fetch fails with the
# module's file named.
rm "$p/lib/sortie/libsortie_http.so"
play "the installed game failed without its HTTP module" --headless --mode 0 --episode 0 --mission 0 --frames 30 \
  --prefs "$work/prefs2.db" --remote-config http://127.0.0.1:9/config --log-level info
echo "$out" | grep -q "remote settings: no answer (cannot open $p/lib/sortie/libsortie_http.so: " || {
  echo "$out" | grep 'remote settings' || true
  echo "a fetch without the HTTP module did not name it"
  exit 1
}
rm -rf "$work"
