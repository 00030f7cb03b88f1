#!/bin/sh
# A first start in the device's language: the game opens in it when the installed fonts draw
# it, and on the language screen when they don't (here: a font setup with Andika alone, which
# has no Devanagari). Usage: first_run_language.sh BINARY
binary=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME SCRIPT [VAR=VALUE...]: a fresh data folder, a Hindi system locale, the script.
run() {
  name=$1; printf '%b' "$2" > "$tmp/$name.txt"; shift 2
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=hi_IN.UTF-8 "$@" \
    "$binary" --headless --data-dir "$tmp/$name" --script "$tmp/$name.txt" > "$tmp/$name.out" 2>&1 \
    || fail "$name: $(cat "$tmp/$name.out")"
}

# With the shipped fonts: no language screen (a desktop asks for the window size once), then
# the start screen in Hindi.
run fonts 'wait 0.5\nexpect-scene ResolutionSetup\nkey escape\nwait 0.5\nexpect-scene StartScreen\n'
grep -q '"language"' "$tmp/fonts/preferences.json" && fail "fonts: a language was chosen for the user"

andika=$(fc-match -f '%{file}' Andika)
case "$andika" in *ndika*) ;; *) fail "fc-match finds no Andika: $andika" ;; esac
cat > "$tmp/andika.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$(dirname "$andika")</dir><cachedir>$tmp/fc-cache</cachedir></fontconfig>
CONF
run nofont 'wait 0.5\nexpect-scene LanguageSetup\n' FONTCONFIG_FILE="$tmp/andika.conf"
grep -q 'Noto Sans Devanagari" is missing' "$tmp/nofont.out" || fail "nofont: the missing face is not named: $(cat "$tmp/nofont.out")"

[ "$failures" -eq 0 ] && echo "first-run language checks passed"
exit "$failures"
