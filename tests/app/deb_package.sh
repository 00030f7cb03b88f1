#!/bin/sh
# Builds the Debian package, unpacks it into a temporary root with dpkg -x and runs the
# installed binary headless through the tour; checks what the package holds, and runs the
# desktop's validators on it where they are installed (tools/install-deps.sh installs them).
# Usage: deb_package.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$tmp/out" > "$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/out/brainsprouts_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no .deb was made"; cat "$tmp/cpack.log"; exit 1; }
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer libcurl fonts-sil-andika fonts-noto-core fonts-noto-cjk; do
  echo "$depends" | grep -q "$p" || fail "Depends lacks $p: $depends"
done

root="$tmp/root"
dpkg -x "$deb" "$root"
id=org.brainsprouts.game
for f in usr/games/brainsprouts usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/man/man6/brainsprouts.6.gz \
         usr/share/doc/brainsprouts/copyright usr/share/doc/brainsprouts/changelog.gz \
         usr/share/brainsprouts/screenshots/start.png usr/share/brainsprouts/content/scenes/StartScreen.json; do
  [ -s "$root/$f" ] || fail "the package has no $f"
done
for size in 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -s "$png" ] || { fail "no ${size}px icon"; continue; }
  # The PNG header holds the width and height as big-endian numbers at bytes 16 to 23.
  set -- $(od -An -tu1 -j16 -N8 "$png")
  width=$(( ($1 << 24) + ($2 << 16) + ($3 << 8) + $4 )); height=$(( ($5 << 24) + ($6 << 16) + ($7 << 8) + $8 ))
  [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "the ${size}px icon is ${width}x${height}"
done
find "$root" -name "*.tt[fc]" -o -name "*.otf" | grep -q . && fail "the package copies font files"
entry="$root/usr/share/applications/$id.desktop"
n=$(grep -c '^Name\[' "$entry"); g=$(grep -c '^GenericName\[' "$entry"); c=$(grep -c '^Comment\[' "$entry")
[ "$n" -ge 38 ] && [ "$g" -ge 38 ] && [ "$c" -ge 38 ] || fail "the desktop entry has $n names, $g generic names, $c comments (38 languages besides English)"
grep -q '^GenericName\[de\]=Denkspiele für Kinder$' "$entry" || fail "no German GenericName"

# The installed binary, from elsewhere, finds its content under its own share/ and plays the tour.
sh "$source/tools/scripts/run_tour.sh" "$root/usr/games/brainsprouts" --headless > "$tmp/tour.log" 2>&1 ||
  { cat "$tmp/tour.log"; fail "the installed binary did not finish the tour"; }

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$entry" > "$tmp/v.log" 2>&1 || fail "desktop-file-validate: $(cat "$tmp/v.log")"
  grep -q "error" "$tmp/v.log" && fail "desktop-file-validate: $(cat "$tmp/v.log")"
  echo "desktop-file-validate: $(wc -l < "$tmp/v.log") lines"; cat "$tmp/v.log"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" > "$tmp/a.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$tmp/a.log")"
  echo "appstreamcli validate:"; cat "$tmp/a.log"
fi
if command -v lintian > /dev/null; then
  lintian --tag-display-limit 0 "$deb" > "$tmp/l.log" 2>&1
  grep -q "^E:" "$tmp/l.log" && fail "lintian errors: $(grep '^E:' "$tmp/l.log")"
  echo "lintian:"; cat "$tmp/l.log"
fi

[ "$failures" -eq 0 ] && echo "the package installs and runs"
[ "$failures" -eq 0 ]
