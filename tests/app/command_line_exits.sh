#!/bin/sh
# Runs the game binary with flags as a person types them and checks the exit code and output.
# Usage: command_line_exits.sh BINARY
binary=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE DESCRIPTION -- ARGS...: runs the binary headless for one frame.
expect() {
  want=$1; shift
  status=0
  "$binary" "$@" > "$tmp/out" 2> "$tmp/err" || status=$?
  [ "$status" -eq "$want" ] || fail "'$*' exited $status, not $want: $(cat "$tmp/err")"
}

# The usual forms of a language all start the game.
for lang in de DE de_DE.UTF-8 de-DE pt-BR pt_BR zh-Hant zh-TW; do
  expect 0 --headless --frames 1 --data-dir "$tmp/data" --lang "$lang"
done

# An unknown language ends the run with 2 and names every language that ships.
expect 2 --headless --frames 1 --data-dir "$tmp/data" --lang xx
grep -q "'xx'" "$tmp/err" || fail "the unknown-language line does not name xx"
for code in EN DE PT_BR ZH_TW VI; do
  grep -q " $code\( \|$\)" "$tmp/err" || fail "the unknown-language line does not list $code"
done

# A mistake on the command line: exit 2, nothing on stdout, and on stderr one line saying what
# is wrong followed by the pointer to --help (the whole usage only with --help).
for args in "--colour" "--size=800" "--kiosk=yes" "--lang" "--frames=0" "Memory" \
            "--scene=NoSuchScene" "--scene NoSuchScene" "--lang=xx"; do
  # shellcheck disable=SC2086
  expect 2 --headless --frames 1 --data-dir "$tmp/data" $args
  [ -s "$tmp/out" ] && fail "'$args' printed on stdout: $(cat "$tmp/out")"
  [ "$(wc -l < "$tmp/err")" -eq 2 ] || fail "'$args': $(wc -l < "$tmp/err") lines on stderr, not 2: $(cat "$tmp/err")"
  [ "$(sed -n 2p "$tmp/err")" = "Try 'brainsprouts --help'." ] || fail "'$args': no --help pointer: $(cat "$tmp/err")"
  grep -q "^brainsprouts: " "$tmp/err" || fail "'$args': the line does not start with the program's name"
done
expect 2 --headless --frames 1 --data-dir "$tmp/data" --scene NoSuchScene
grep -q -- "--list-scenes" "$tmp/err" || fail "the unknown-scene line does not point to --list-scenes: $(cat "$tmp/err")"

# The GNU forms of the values start the game as the spaced ones do.
expect 0 --headless --frames=1 --data-dir="$tmp/data" --lang=de --size=800x600 --scene=Memory --seed=3

# --help goes to stdout and exits 0; --version names the command first, as help2man reads it.
expect 0 --help
grep -q "^For developers and tests:" "$tmp/out" || fail "--help has no developers' heading"
expect 0 --version
head -1 "$tmp/out" | grep -q "^brainsprouts (Brain Sprouts) [0-9]" || fail "--version: $(cat "$tmp/out")"

# One line per language: code, tab, its own name.
expect 0 --list-languages
[ "$(wc -l < "$tmp/out")" -eq 39 ] || fail "--list-languages printed $(wc -l < "$tmp/out") lines, not 39"
grep -qx "$(printf 'DE\tDeutsch')" "$tmp/out" || fail "--list-languages has no DE line"
grep -qx "$(printf 'PT_BR\tPortuguês (Brasil)')" "$tmp/out" || fail "--list-languages has no PT_BR line"

# No display: one error line that points to --headless, exit 1, no window tried.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$binary" --frames 1 --data-dir "$tmp/data" > "$tmp/out" 2> "$tmp/err" || status=$?
[ "$status" -eq 1 ] || fail "no display: exit $status, not 1"
[ "$(wc -l < "$tmp/err")" -eq 1 ] || fail "no display: $(wc -l < "$tmp/err") lines on stderr, not 1: $(cat "$tmp/err")"
grep -q -- "--headless" "$tmp/err" || fail "no display: the line does not suggest --headless"

# A display that is named but can't be reached: exit 1 with the same advice, not a run that
# draws nowhere (SDL's own fallback, its offscreen driver).
unreachable=990
while [ -e "/tmp/.X11-unix/X$unreachable" ]; do unreachable=$((unreachable + 1)); done
status=0
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$unreachable" "$binary" --frames 1 --data-dir "$tmp/data" > "$tmp/out" 2> "$tmp/err" || status=$?
[ "$status" -eq 1 ] || fail "unreachable display: exit $status, not 1"
grep -q -- "--headless" "$tmp/err" || fail "unreachable display: no line suggests --headless: $(cat "$tmp/err")"

# A quit signal (a desktop's logout, kill, Ctrl+C, a closed terminal) ends the game within a
# second with exit 0: headless, and in a window whose still start screen sleeps in its wait.
quits_on() {  # SIGNAL headless|window
  sig=$1 where=$2
  data=$tmp/signal-$sig-$where
  if [ "$where" = headless ]; then
    "$binary" --headless --data-dir "$data" --scene StartScreen > "$tmp/out" 2> "$tmp/err" &
  else
    # No session bus: D-Bus would fork a launcher for one during the window's start.
    xvfb-run -a -s "-screen 0 800x480x24" env SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: \
      "$binary" --data-dir "$data" --scene StartScreen > "$tmp/out" 2> "$tmp/err" &
  fi
  runner=$!
  sleep 3  # started and idle
  # The game itself, not the xvfb-run around it: its command line starts with the binary.
  pkill -"$sig" -f -- "^$binary .*--data-dir $data --scene" || fail "$where, $sig: the game was not running: $(cat "$tmp/err")"
  for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
    kill -0 "$runner" 2> /dev/null || break
    sleep 0.1
  done
  if kill -0 "$runner" 2> /dev/null; then
    fail "$where, $sig: still running 2 s after the signal"
    pkill -KILL -f -- "^$binary .*--data-dir $data --scene"
  fi
  status=0
  wait "$runner" || status=$?
  [ "$status" -eq 0 ] || fail "$where, $sig: exit $status, not 0"
}
quits_on TERM headless
quits_on HUP headless
if command -v xvfb-run > /dev/null; then quits_on TERM window; fi

[ "$failures" -eq 0 ] && echo "command line exits as expected"
[ "$failures" -eq 0 ]
