#!/bin/sh
# Full screen on an X server with no window manager, as a classroom machine that runs the game
# alone has it: with --fullscreen and with --kiosk the window covers the whole screen, and the
# frames the game draws are the screen's size; F11 (pressed through XTest) puts the window back
# at its size and place, and fills the screen again.
# The window's class is the one the desktop entry names, so that a desktop matches the running
# game to its entry. Usage: full_screen_without_wm.sh BINARY DESKTOP_ENTRY_TEMPLATE (run it under
# xvfb-run with a 1600x900 screen: xvfb-run starts no window manager)
binary=$1
entry=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

screen=$(xwininfo -root | sed -n 's/^ *-geometry \([0-9]*x[0-9]*\)+.*/\1/p')
[ "$screen" = 1600x900 ] || fail "the X screen is '$screen', not 1600x900"
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" && fail "a window manager runs on this display"

# window_reaches WANT: waits up to 10 s for the game window's WIDTHxHEIGHT+X+Y to be WANT (the
# window is mapped at its own size first, then placed); prints the last one seen.
window_reaches() {
  line=""
  for _ in $(seq 100); do
    line=$(xwininfo -root -tree | grep '"Brain Sprouts"' | head -n 1 | awk '{ print $(NF-1) }')
    [ "$line" = "$1" ] && break
    sleep 0.1
  done
  echo "$line"
}

# png_size FILE: WIDTHxHEIGHT from the PNG header.
png_size() {
  set -- $(od -An -tu1 -j16 -N8 "$1")
  echo "$(( ($1 << 24) + ($2 << 16) + ($3 << 8) + $4 ))x$(( ($5 << 24) + ($6 << 16) + ($7 << 8) + $8 ))"
}

for flag in --fullscreen --kiosk; do
  dir=$tmp/run$flag
  mkdir -p "$dir"
  # The start screen's window sizes come first on a desktop (not in kiosk mode); either way the
  # picture taken after a second is the first screen, drawn at the window's size.
  printf 'wait 1.5\nscreenshot shot.png\nwait 0.5\nquit\n' > "$dir/script.txt"
  (cd "$dir" && SDL_AUDIODRIVER=dummy "$binary" "$flag" --data-dir "$dir/data" --script "$dir/script.txt" > "$dir/log" 2>&1) &
  game=$!
  geometry=$(window_reaches 1600x900+0+0)
  [ "$geometry" = "1600x900+0+0" ] || fail "$flag: the window is '$geometry', not the screen's 1600x900+0+0"
  if [ "$flag" = --fullscreen ]; then
    class=$(sed -n 's/^StartupWMClass=//p' "$entry")
    window=$(xwininfo -root -tree | grep '"Brain Sprouts"' | head -n 1 | awk '{ print $1 }')
    xprop -id "$window" WM_CLASS | grep -q "= \"$class\", \"$class\"$" ||
      fail "the window's class is $(xprop -id "$window" WM_CLASS), the desktop entry's StartupWMClass '$class'"
  fi
  wait "$game" || fail "$flag: the game exited $?: $(cat "$dir/log")"
  [ -s "$dir/shot.png" ] || { fail "$flag: no screenshot: $(cat "$dir/log")"; continue; }
  [ "$(png_size "$dir/shot.png")" = 1600x900 ] || fail "$flag: the game drew $(png_size "$dir/shot.png") frames"
done

# F11 leaves full screen: the window returns to its size and place; F11 again fills the screen.
here=$(dirname "$0")
dir=$tmp/toggle
mkdir -p "$dir"
# Long enough for every check below; the game is then ended as a desktop's logout ends it.
printf 'wait 60\nquit\n' > "$dir/script.txt"
SDL_AUDIODRIVER=dummy "$binary" --fullscreen --scene StartScreen --data-dir "$dir/data" --script "$dir/script.txt" \
  > "$dir/log" 2>&1 &
game=$!
expect_window() {  # WANT WHEN
  geometry=$(window_reaches "$1")
  [ "$geometry" = "$1" ] || fail "$2: the window is '$geometry', not $1"
}
expect_window 1600x900+0+0 "--fullscreen"
python3 "$here/press_key.py" F11
expect_window 1280x800+160+50 "after F11"
python3 "$here/press_key.py" F11
expect_window 1600x900+0+0 "after F11 twice"
kill -TERM "$game"
wait "$game" || fail "F11: the game exited $?: $(cat "$dir/log")"

[ "$failures" -eq 0 ] && echo "full screen fills the screen without a window manager"
[ "$failures" -eq 0 ]
