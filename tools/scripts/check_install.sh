#!/bin/sh
# Installs the build into a fresh prefix and runs the installed binary from elsewhere: it must
# find its content in <prefix>/share/brainsprouts/content and reach the start screen.
# Usage: check_install.sh BUILD_DIR
set -e
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
test -f "$tmp/prefix/share/applications/org.brainsprouts.game.desktop"
test -f "$tmp/prefix/share/icons/hicolor/scalable/apps/org.brainsprouts.game.svg"
test -d "$tmp/prefix/share/brainsprouts/content/scenes"
# Fonts come from the system, never from the install.
test ! -e "$tmp/prefix/share/brainsprouts/content/fonts"
if find "$tmp/prefix" -name "*.tt[fc]" -o -name "*.otf" | grep -q .; then echo "the install copies fonts"; exit 1; fi
test -f "$tmp/prefix/share/brainsprouts/content/sounds/music_menu.ogg"
printf 'wait 0.3\nkey escape\nwait 0.3\nexpect-scene StartScreen\nquit\n' > "$tmp/script.txt"
cd "$tmp"
env -u BRAINSPROUTS_CONTENT "$tmp/prefix/games/brainsprouts" --headless --size 480x320 --data-dir "$tmp/data" --script "$tmp/script.txt" 2> "$tmp/log.txt"
if grep -q '^error' "$tmp/log.txt"; then cat "$tmp/log.txt"; exit 1; fi
echo "installed layout runs"
