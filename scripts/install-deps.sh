#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build and test, if missing.
#   scripts/install-deps.sh                   everything: building, the tests, the fuzz targets
#   scripts/install-deps.sh --build [PROGRAM] only what building PROGRAM (./suite start) needs
# Uses sudo when not root; without either it says what to run. Safe to run again:
# when nothing is missing it asks dpkg once and does nothing else.
set -euo pipefail
# Building any program needs the compiler and CMake, GoogleTest (the configure
# looks for it), libpng and zlib (the pictures and the compressed console
# fonts) and the console fonts themselves (the graphics library's 8x8 characters
# are made from them at build time).
packages=(build-essential cmake libgtest-dev libgmock-dev libpng-dev zlib1g-dev console-setup-linux)
# The programs that draw graphics modes show them in a terminal through
# libchafa (found with pkg-config); without it they are Braille dots.
graphics=(pkg-config libchafa-dev)
if [ "${1:-}" = "--build" ]; then
  case "${2:-tessella}" in
    assayfit | xorsprite | xorsprite2) packages+=("${graphics[@]}") ;;
  esac
  # SDL2's headers (about 220 packages) are not here: ./suite start shows the
  # program in the terminal it was called from, and the window
  # (PC_FRONTEND=sdl) is built once libsdl2-dev is there (./suite test
  # installs it).
else
  # Everything else: the window front-end (SDL2); libvterm replays the terminal
  # renderer's output, fpc builds the Pascal units, tmux hosts terminal tests,
  # clang and its run-time build the fuzz targets (libFuzzer), clang-format
  # checks the layout in CI, and the tests in real terminals and windows run
  # xterm (with the DejaVu font), kitty (on Mesa's software renderer) and the
  # window front-end on Xvfb, typed on by xdotool and photographed by
  # ImageMagick's import; scdoc makes the manual pages, lintian checks the
  # Debian package and man shows its pages; strace watches a start's file lookups.
  packages+=("${graphics[@]}" libsdl2-dev ninja-build libvterm-dev fpc tmux clang libclang-rt-dev clang-format
             xvfb xterm kitty libgl1-mesa-dri fonts-dejavu-core xdotool imagemagick scdoc lintian man-db strace)
fi
# One question to dpkg for all of them: "ii" is an installed package.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
            awk '$1 == "ii" { print $2 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<< "$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
command="apt-get install -y --no-install-recommends ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "There is no sudo here; as root, run:" >&2
    echo "  apt-get update && $command" >&2
    echo "then run this again." >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "Installing ${missing[*]} and what they need (apt's progress follows)."
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo $command
