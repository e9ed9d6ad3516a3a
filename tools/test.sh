#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a warnings-as-errors build,
# the browser game in headless Chromium, then the native tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a bounded
# time (tools/fuzz.sh; MAKEOVER_FUZZ_SECONDS, default 30).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# A few tests mostly wait (a recorded session's clicks, kill -9 moments, a store's lock):
# two more at once keep the processors busy meanwhile.
test_jobs=$((jobs + 2))
"$root/tools/deps.sh" test
. "$root/tools/configure.sh"

export SDL_AUDIODRIVER=dummy

# Each phase says how long the one before it took, and the end the whole.
started=$SECONDS
phase_start=$SECONDS
phase_name=""
phase() {
  if [ -n "$phase_name" ]; then echo "== $phase_name: $((SECONDS - phase_start)) s"; fi
  phase_name=$1
  phase_start=$SECONDS
  echo "== $1"
}

phase "build (warnings are errors)"
configure_tree "$root" "$root/build-test" -DCMAKE_BUILD_TYPE=Debug -DMAKEOVER_WERROR=ON
cmake --build "$root/build-test" -j"$jobs"
phase "tests"
ctest --test-dir "$root/build-test" --output-on-failure -j"$test_jobs"

phase "the browser game: build"
MAKEOVER_ASSET_GENERATOR="$root/build-test/asset_tools/generate_assets" "$root/tools/web.sh"
phase "the browser game in headless Chromium"
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error &&
  MAKEOVER_WEB_DIR="$root/build-web" MAKEOVER_BINARY="$root/build-test/makeover" node --test)

phase "build with AddressSanitizer + UndefinedBehaviorSanitizer"
configure_tree "$root" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DMAKEOVER_WERROR=ON -DMAKEOVER_SANITIZE=ON \
  -DMAKEOVER_BENCH=OFF
cmake --build "$root/build-asan" -j"$jobs"
phase "tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j"$test_jobs"

phase "fuzzing, ${MAKEOVER_FUZZ_SECONDS:-30} s a target"
# Its seeds come from the pack the first build made.
MAKEOVER_JOBS="$jobs" MAKEOVER_FUZZ_PACK="$root/build-test/assets" "$root/tools/fuzz.sh"
echo "== $phase_name: $((SECONDS - phase_start)) s"
echo "== all: $((SECONDS - started)) s"
