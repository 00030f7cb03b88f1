#!/bin/sh
# A new user's first command: the game target alone, built in a fresh build folder, must give a
# game that finds everything it loads (sounds, voices, pictures, texts). The game then plays the
# whole tour headless, and not one line of its log may be an error.
# Usage: fresh_game_build.sh SOURCE_DIR BUILD_DIR [VOICE_CACHE]
#   BUILD_DIR must not exist yet. VOICE_CACHE, an earlier build's voice-cache folder, saves
#   speaking every voice again; the clips are still written into the new build's content.
set -u
source_dir=$1
build=$2
cache=${3:-}
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
source_dir=$(absolute "$source_dir")
build=$(absolute "$build")
[ -n "$cache" ] && cache=$(absolute "$cache")
if [ -e "$build" ]; then
  echo "FAIL: $build exists; the game target is to be built in a fresh folder"
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

set -- -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DBRAINSPROUTS_BENCH=OFF
[ -n "$cache" ] && set -- "$@" "-DBRAINSPROUTS_VOICE_CACHE=$cache"
cmake -S "$source_dir" -B "$build" "$@" > "$tmp/configure.log" 2>&1 \
  || { echo "FAIL: configure: $(tail -20 "$tmp/configure.log")"; exit 1; }
cmake --build "$build" -j"$(nproc)" --target brainsprouts > "$tmp/build.log" 2>&1 \
  || { echo "FAIL: build: $(tail -20 "$tmp/build.log")"; exit 1; }

status=0
# The tour's screenshots go to the working folder: a temporary one.
cd "$tmp" || exit 1
"$build/brainsprouts" --headless --seed 1 --data-dir "$tmp/data" --script "$source_dir/tools/scripts/tour.txt" \
  > "$tmp/run.log" 2>&1 || status=$?
failures=0
if [ "$status" -ne 0 ]; then
  echo "FAIL: the tour exited $status: $(tail -20 "$tmp/run.log")"
  failures=1
fi
if grep -q 'error:' "$tmp/run.log"; then
  echo "FAIL: the game logged errors:"
  grep 'error:' "$tmp/run.log" | head -20
  failures=1
fi
# The tour must have reached the sounds: a clip of every kind is in the new build's content.
for clip in "$build"/content/sounds/*.ogg "$build"/content/sounds/*.wav "$build"/content/sounds/voices/EN/STR_VOICE_HELLO.opus; do
  [ -s "$clip" ] || { echo "FAIL: $clip was not built"; failures=1; }
done
[ "$failures" -eq 0 ] && echo "the game target alone plays the tour with no error line"
exit "$failures"
