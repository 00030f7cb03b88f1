#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Brain Sprouts need.
# clang with its sanitizer and libFuzzer runtimes (and llvm's symbolizer for readable reports)
# serve the sanitizer builds and tools/fuzz.sh. Only missing packages are installed; a machine
# that has them all is left untouched.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libpugixml-dev libcurl4-openssl-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libicu-dev libfontconfig-dev libvorbis-dev
  espeak-ng libopusenc-dev libopusfile-dev
  fonts-sil-andika fonts-noto-core fonts-noto-cjk fontconfig
  xvfb xauth libxtst-dev
  python3 gettext help2man lintian desktop-file-utils appstream
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${PACKAGES[@]}"; do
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
