#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build and test, if missing;
# with --build only those that building the programs needs (./suite start).
# Uses sudo when not root. Safe to run again.
set -euo pipefail
# Building needs the first group (SDL2 for the window front-end, PC_FRONTEND=sdl;
# libchafa for the terminal's pictures of graphics modes).
# The tests need the rest: libvterm replays the terminal renderer's output, fpc
# builds the Pascal units, tmux hosts terminal tests, clang and its run-time build
# the fuzz targets (libFuzzer), clang-format checks the layout in CI, and the tests
# in real terminals and windows run xterm (with the DejaVu font), kitty (on Mesa's
# software renderer) and the window front-end on Xvfb, typed on by xdotool and
# photographed by ImageMagick's import.
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
          libpng-dev zlib1g-dev console-setup-linux libsdl2-dev libchafa-dev)
if [ "${1:-}" != "--build" ]; then
  packages+=(libvterm-dev fpc tmux clang libclang-rt-dev clang-format
             xvfb xterm kitty libgl1-mesa-dri fonts-dejavu-core xdotool imagemagick)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
