#!/bin/sh
# Draws the seven minigame backdrops through the game's renderer onto one labelled sheet.
# Usage: tools/art/backdrop_sheet.sh [OUT.png] [BUILD_DIR]   (default backdrops.png, build)
set -e
out=${1:-backdrops.png}
build=${2:-build}
cmake --build "$build" --target brainsprouts-backdrop-sheet >/dev/null
"$build/tools/art/brainsprouts-backdrop-sheet" "$out"
