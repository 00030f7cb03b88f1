#!/usr/bin/env bash
# Builds the browser version into build-web/site/: the desktop build's content tools first
# (sounds, voices and icons are made by programs that run on this machine, into build/), then the
# web libraries (tools/web/build_deps.sh, cached), then the game with Debian's emcc.
set -euo pipefail
cd "$(dirname "$0")/../.."
JOBS="${JOBS:-$(nproc)}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j"$JOBS" --target bs_content brainsprouts_sounds brainsprouts_voices_clips bs_svg_to_png

DEPS="$(tools/web/build_deps.sh)"
# Debian's emscripten runs its JavaScript tools with the machine's node, which may not look in
# Debian's own module folder (acorn is there).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DBRAINSPROUTS_WEB_DEPS="$DEPS" -DBRAINSPROUTS_HOST_BUILD="$PWD/build" > /dev/null
cmake --build build-web -j"$JOBS"
echo "info: the browser version is in build-web/site/" >&2
