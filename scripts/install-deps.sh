#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build and test, if missing.
# Uses sudo when not root. Safe to run again.
set -euo pipefail
# clang and its run-time build the fuzz targets (libFuzzer); clang-format checks
# the layout in CI. SDL2 is the window front-end; Xvfb, xdotool and ImageMagick
# run its tests in real windows on a private display.
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
          libvterm-dev libpng-dev zlib1g-dev console-setup-linux fpc tmux
          clang libclang-rt-dev clang-format
          libsdl2-dev xvfb xdotool imagemagick)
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
