#!/bin/sh
# Builds the Debian package, unpacks it into a temporary root with dpkg -x and runs the
# installed binary headless through the tour; checks what the package holds, and runs the
# desktop's validators and lintian on it (tools/install-deps.sh test installs them).
# Usage: deb_package.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# The validators are part of the test: one that is missing fails it.
need() { command -v "$1" > /dev/null || { fail "$1 is not installed (tools/install-deps.sh test installs it)"; return 1; }; }

(cd "$build" && cpack -G DEB -B "$tmp/out" > "$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/out/brainsprouts_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no .deb was made"; cat "$tmp/cpack.log"; exit 1; }
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

depends=$(dpkg-deb -f "$deb" Depends)
for p in libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer libcurl fonts-sil-andika fonts-noto-core; do
  echo "$depends" | grep -q "$p" || fail "Depends lacks $p: $depends"
done
# The CJK fonts are 91 MB: recommended, since the language screen is the game's answer to a
# language the fonts can't draw.
echo "$depends" | grep -q "fonts-noto-cjk" && fail "fonts-noto-cjk is a Depends: $depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = "fonts-noto-cjk" ] || fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)'"
# No address that leads nowhere.
dpkg-deb -f "$deb" Homepage | grep -q . && fail "the package names a homepage: $(dpkg-deb -f "$deb" Homepage)"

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
# Search words in every language, and the window class the desktop matches the running game by.
languages=$(ls "$source"/content/languages/*.json | wc -l)
[ "$(grep -c '^Keywords\[' "$entry")" -eq $((languages - 1)) ] || fail "Keywords in $(grep -c '^Keywords\[' "$entry") languages"
grep -q '^StartupWMClass=brainsprouts$' "$entry" || fail "no StartupWMClass=brainsprouts"

# The metainfo: the licences, the binary, a content rating, the texts in every language, the
# releases of the changelog and no address anywhere (none is real yet).
meta="$root/usr/share/metainfo/$id.metainfo.xml"
grep -q '<project_license>MIT</project_license>' "$meta" || fail "the metainfo has no MIT project_license"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$meta" || fail "the metainfo has no CC0-1.0 metadata_license"
grep -q '<binary>brainsprouts</binary>' "$meta" || fail "the metainfo provides no binary"
grep -q 'id="money-advertising">none<' "$meta" || fail "the content rating does not say: no advertising"
for element in name summary p; do
  [ "$(grep -c "<$element xml:lang=" "$meta")" -eq $((languages - 1)) ] ||
    fail "<$element> in $(grep -c "<$element xml:lang=" "$meta") languages besides English, not $((languages - 1))"
done
grep -q 'xml:lang="pt_BR"' "$meta" || fail "the metainfo's languages are not gettext's names"
newest=$(sed -n '1s/^brainsprouts (\([^)]*\)).*/\1/p' "$source/packaging/changelog")
date=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$source/packaging/changelog" | head -n 1)" +%Y-%m-%d)
grep -q "<release version=\"$newest\" date=\"$date\">" "$meta" || fail "no release $newest of $date: $(grep '<release ' "$meta")"
grep -q 'http' "$meta" && fail "the metainfo names an address: $(grep 'http' "$meta")"

# The licence: Debian's machine-readable copyright file, with MIT (Expat) for the work.
copyright="$root/usr/share/doc/brainsprouts/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -q '^License: Expat$' "$copyright" || fail "the copyright file names no MIT (Expat) licence"

# The man page names the program, not the first word of the package's name.
zcat "$root/usr/share/man/man6/brainsprouts.6.gz" | grep -A1 '^\.SH NAME' | grep -q '^brainsprouts \\- ' ||
  fail "the man page's NAME: $(zcat "$root/usr/share/man/man6/brainsprouts.6.gz" | grep -A1 '^\.SH NAME')"

# Debian's hardening: fortified libc calls, a stack protector, and relocations read-only and
# bound at start (relro, now).
binary="$root/usr/games/brainsprouts"
readelf -lW "$binary" | grep -q 'GNU_RELRO' || fail "the binary has no relro segment"
readelf -dW "$binary" | grep -Eq 'FLAGS.*\bNOW\b|BIND_NOW' || fail "the binary is not bound now"
readelf --dyn-syms -W "$binary" | grep -q '__stack_chk_fail' || fail "the binary has no stack protector"
readelf --dyn-syms -W "$binary" | grep -Eq '__[a-z]+_chk@' || fail "the binary calls no fortified function"

# The installed binary, from elsewhere, finds its content under its own share/ and plays the tour.
sh "$source/tools/scripts/run_tour.sh" "$root/usr/games/brainsprouts" --headless > "$tmp/tour.log" 2>&1 ||
  { cat "$tmp/tour.log"; fail "the installed binary did not finish the tour"; }

if need desktop-file-validate; then
  desktop-file-validate "$entry" > "$tmp/v.log" 2>&1 || fail "desktop-file-validate: $(cat "$tmp/v.log")"
  grep -q "error" "$tmp/v.log" && fail "desktop-file-validate: $(cat "$tmp/v.log")"
  echo "desktop-file-validate: $(wc -l < "$tmp/v.log") lines"; cat "$tmp/v.log"
fi
if need appstreamcli; then
  # Pedantic, with and without the network: no hint of any level.
  for net in --no-net ""; do
    # shellcheck disable=SC2086
    appstreamcli validate --pedantic $net "$meta" > "$tmp/a.log" 2>&1 ||
      fail "appstreamcli validate --pedantic $net: $(cat "$tmp/a.log")"
    grep -Eq '^[EWIP]:' "$tmp/a.log" && fail "appstreamcli validate --pedantic $net: $(cat "$tmp/a.log")"
    echo "appstreamcli validate --pedantic $net:"; cat "$tmp/a.log"
  done
fi
if need lintian; then
  lintian --tag-display-limit 0 "$deb" > "$tmp/l.log" 2>&1
  grep -Eq "^[EW]:" "$tmp/l.log" && fail "lintian errors or warnings: $(grep -E '^[EW]:' "$tmp/l.log")"
  echo "lintian:"; cat "$tmp/l.log"
fi

[ "$failures" -eq 0 ] && echo "the package installs and runs"
[ "$failures" -eq 0 ]
