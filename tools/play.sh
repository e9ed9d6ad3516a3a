#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"
. "$root/tools/configure.sh"
configure_tree "$root" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAKEOVER_TESTS=OFF -DMAKEOVER_BENCH=OFF
cmake --build "$root/build" -j"$(nproc)"
exec "$root/build/makeover" "$@"
