#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
# xfonts-base: the X core fonts that SDL's "Error" box draws with under Xvfb.
# The fonts-* packages, libharfbuzz-bin (hb-shape) and python3-fonttools: the real fonts that
# the text tests lay out and draw, the shaper whose kerning they are compared with, and the tool
# that makes a variant of a font for them.
# sox, sndfile-programs: the tools that made the sound fixtures (tests/platform/audio/files/make.sh).
# wine, zip, unzip: the Windows build's tests and its package (scripts/windows.sh); the cross compiler
# and what the Windows libraries are built with come with scripts/cross/build-deps.sh windows.
# doxygen: the API reference (scripts/api-docs.sh); imagemagick: window pictures in the package test.
# Packages named as arguments are needed too (scripts/web.sh adds the browser and its tools).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libbox2d-dev libfreetype-dev libcairo2-dev libpng-dev libpugixml-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxtst-dev xvfb xauth xdotool x11-utils xfonts-base python3
  fonts-dejavu-core fonts-liberation fonts-noto-core fonts-freefont-ttf fonts-cantarell
  fonts-noto-color-emoji libharfbuzz-bin python3-fonttools
  sox sndfile-programs
  wine wine64 zip unzip
  doxygen imagemagick
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
