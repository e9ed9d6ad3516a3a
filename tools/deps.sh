#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# "deps.sh web" also installs what the browser game and its test need; "deps.sh test"
# also what only the tests need (clang with libFuzzer for the fuzz targets, and LLVM's
# linker, which every build uses where it is installed).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libsqlite3-dev libpugixml-dev libstb-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev
  googletest libgtest-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libpixman-1-dev
  fonts-dejavu-core fonts-comic-neue lame
  xvfb xauth xdotool libx11-dev
)
if [ "${1:-}" = "test" ]; then
  packages+=(clang libclang-rt-14-dev lld)
fi
if [ "${1:-}" = "web" ]; then
  # Emscripten (with the acorn it runs its optimiser with), Node.js, and Chromium for the test.
  packages+=(emscripten node-acorn binaryen nodejs chromium python3)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
