#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAKEOVER_TESTS=OFF -DMAKEOVER_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)"
exec "$root/build/makeover" "$@"
