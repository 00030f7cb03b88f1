#!/usr/bin/env bash
# Installs the Debian packages that Brain Sprouts needs, by group:
#   tools/install-deps.sh play        building and playing the game (what ./play installs)
#   tools/install-deps.sh play test   and everything the tests, benchmarks, package checks and
#                                     sanitizer builds use (what ./check installs)
#   tools/install-deps.sh web         the browser build and its tests (./play web, ./check);
#                                     also the deb-src lines its libraries' sources come from
# Only missing packages are installed; a machine that has them all is left untouched. A new
# group is one more array below and one more name in GROUPS.
set -euo pipefail

# The compiler, the libraries the game links or opens while it runs (LZ4 packs the rasters kept
# on disk), the sound and voice builders (espeak-ng speaks the voices at build time), the fonts
# it draws with and the tools that make the desktop entry and the man page.
PLAY=(
  build-essential cmake pkg-config
  nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libicu-dev libfontconfig-dev libvorbis-dev liblz4-dev
  espeak-ng libopusenc-dev
  fonts-sil-andika fonts-noto-core fonts-noto-cjk fontconfig
  python3 help2man
)

# GoogleTest and the benchmark library; opusfile reads the voices back in their tests; an X
# server for the window tests (and XTest for the window benchmark); gettext's msgfmt checks the
# PO files; the desktop's and Debian's validators check the package; clang with its sanitizer
# and libFuzzer runtimes (and llvm's symbolizer for readable reports) serve the sanitizer
# builds and tools/fuzz.sh.
TEST=(
  libgtest-dev libgmock-dev libbenchmark-dev libopusfile-dev
  xvfb xauth x11-utils libxtst-dev
  gettext lintian desktop-file-utils appstream
  clang libclang-rt-14-dev llvm
)

# The browser build: Debian's Emscripten; the Debian source packages of SDL and its libraries
# (apt-get source unpacks them with dpkg-dev's dpkg-source); icupkg cuts ICU's data file and
# fonttools the fonts; Chromium runs the web tests, driven by playwright-core from npm.
WEB=(
  emscripten dpkg-dev icu-devtools python3-fonttools
  chromium nodejs
)

# The browser build's libraries are built from Debian's source packages: a deb-src line for
# every deb line of the machine's own sources, in a file of ours.
add_source_lines() {
  local ours=/etc/apt/sources.list.d/brainsprouts-deb-src.sources
  [ -f "$ours" ] && return 0
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "error: no deb-src lines for apt-get source (run as root, or add them)" >&2
    exit 1
  fi
  local found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q '^URIs:.*debian' "$f" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f" >> "$ours"
    echo >> "$ours"
    found=1
  done
  if [ "$found" -eq 0 ] && [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/brainsprouts-deb-src.list
  fi
  echo "info: added deb-src lines ($ours)" >&2
  apt-get update -qq
}

GROUPS_KNOWN=(play test web)
[ "$#" -gt 0 ] || set -- play test

wanted=()
for group in "$@"; do
  case "$group" in
    play) wanted+=("${PLAY[@]}") ;;
    test) wanted+=("${TEST[@]}") ;;
    web)
      wanted+=("${WEB[@]}")
      # Node.js from elsewhere than Debian brings its own npm; Debian's comes apart.
      command -v npm >/dev/null || wanted+=(npm)
      add_source_lines
      ;;
    *)
      echo "error: unknown package group '$group' (known: ${GROUPS_KNOWN[*]})" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "error: missing Debian packages: ${missing[*]} (run as root, or install them with apt-get)" >&2
  exit 1
fi

echo "info: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y --no-install-recommends "${missing[@]}"
