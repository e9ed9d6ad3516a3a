#!/usr/bin/env bash
# The browser game: installs what is missing, builds build-web/ (index.html,
# makeover.js, makeover.wasm and the pack: pack.data, pack.js) and, with "serve",
# serves it on http://127.0.0.1:PORT/ (default 8080) for a browser on this machine.
#
#   ./tools/web.sh              build
#   ./tools/web.sh serve [PORT] build, then serve until Ctrl-C
#
# The pack is drawn by generate_assets built for this machine (in build-web/host);
# MAKEOVER_ASSET_GENERATOR names one already built instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-web"
jobs=$(nproc)
"$root/tools/deps.sh" web
. "$root/tools/configure.sh"

# Debian's emcc optimises the JavaScript with acorn, which node-acorn installs here.
export NODE_PATH=/usr/share/nodejs
# A user who may not write Debian's emscripten cache gets one of their own.
if [ ! -w "$(em-config CACHE 2>/dev/null || echo /usr/share/emscripten/cache)" ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/emscripten"
fi

generator=${MAKEOVER_ASSET_GENERATOR:-}
if [ -z "$generator" ]; then
  configure_tree "$root" "$out/host" -DCMAKE_BUILD_TYPE=Release -DMAKEOVER_TESTS=OFF -DMAKEOVER_BENCH=OFF
  cmake --build "$out/host" --target generate_assets -j"$jobs" >/dev/null
  generator="$out/host/asset_tools/generate_assets"
fi

CMAKE_WRAPPER=emcmake configure_tree "$root" "$out/cmake" -DCMAKE_BUILD_TYPE=Release -DMAKEOVER_WERROR=ON \
  -DMAKEOVER_WEB_OUT="$out" -DMAKEOVER_ASSET_GENERATOR="$generator"
cmake --build "$out/cmake" -j"$jobs"

if [ "${1:-}" = "serve" ]; then
  exec node "$root/tools/serve_web.mjs" "$out" "${2:-8080}"
fi
echo "Built $out; serve it with: ./tools/web.sh serve"
