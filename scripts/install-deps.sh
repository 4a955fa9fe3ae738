#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build and test, if missing.
#   scripts/install-deps.sh                   everything: building, the tests, the fuzz targets
#   scripts/install-deps.sh --build [PROGRAM] only what building PROGRAM (./suite start) needs
#   scripts/install-deps.sh --web             only what building the page (./suite web) needs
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
if [ "${1:-}" = "--web" ]; then
  # The page is built by emscripten, whose tools run on node, from the same
  # console fonts.
  packages=(cmake make console-setup-linux emscripten nodejs)
elif [ "${1:-}" = "--build" ]; then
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
  # The page (emscripten, on node) is tested in headless Chromium, driven by
  # puppeteer-core from npm (web/tests/package-lock.json); a unit it downloads
  # is unzipped and compiled with fpc.
  packages+=("${graphics[@]}" libsdl2-dev ninja-build libvterm-dev fpc tmux clang libclang-rt-dev clang-format
             xvfb xterm kitty libgl1-mesa-dri fonts-dejavu-core xdotool imagemagick scdoc lintian man-db strace
             emscripten nodejs chromium unzip)
fi
# The browser tests' one npm package, as the lock file pins it (the tests
# only: not for --build or --web).
install_test_modules() {
  [ -n "${1:-}" ] && return 0
  local web_dir
  web_dir="$(cd "$(dirname "$0")/.." && pwd)/web/tests"
  if [ ! -f "$web_dir/node_modules/.package-lock.json" ] ||
     [ "$web_dir/package-lock.json" -nt "$web_dir/node_modules/.package-lock.json" ]; then
    echo "Installing the browser tests' npm package (web/tests)."
    npm ci --prefix "$web_dir" --no-audit --no-fund --loglevel=error
  fi
}
# One question to dpkg for all of them: "ii" is an installed package.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
            awk '$1 == "ii" { print $2 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<< "$installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  install_test_modules "${1:-}"
  exit 0
fi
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
install_test_modules "${1:-}"
