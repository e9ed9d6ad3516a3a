#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a warnings-as-errors build,
# the browser game in headless Chromium, then the native tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a bounded
# time (tools/fuzz.sh; MAKEOVER_FUZZ_SECONDS, default 30).
#
# The browser test plays the game in real time: while it runs, the sanitizer and fuzz
# builds take the processors it leaves (at a lower priority, so its frames keep their
# pace). Its output is printed when it is collected, and its failure fails the run.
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

# The test trees keep line tables only (enough for a debugger's and the sanitizers'
# stack traces): full debug information made the compiler and the linker half again slower.
debug_info=-DCMAKE_CXX_FLAGS_DEBUG=-g1

phase "build (warnings are errors)"
configure_tree "$root" "$root/build-test" -DCMAKE_BUILD_TYPE=Debug -DMAKEOVER_WERROR=ON "$debug_info"
cmake --build "$root/build-test" -j"$jobs"
phase "tests"
ctest --test-dir "$root/build-test" --output-on-failure -j"$test_jobs"

phase "the browser game: build"
MAKEOVER_ASSET_GENERATOR="$root/build-test/asset_tools/generate_assets" "$root/tools/web.sh"
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)

echo "== the browser game in headless Chromium: started, beside the next builds"
web_log="$root/build-web/browser-test.log"
# A process group of its own (job control), so that it can be ended with its browser.
set -m
(
  web_start=$SECONDS
  status=0
  (cd "$root/tests/web" && MAKEOVER_WEB_DIR="$root/build-web" MAKEOVER_BINARY="$root/build-test/makeover" \
    node --test) >"$web_log" 2>&1 || status=$?
  echo "== the browser game in headless Chromium: $((SECONDS - web_start)) s (exit $status)" >>"$web_log"
  exit $status
) &
web_pid=$!
set +m
# Whatever stops the run, the browser test is not left running.
trap 'kill -- -"$web_pid" 2>/dev/null || true' EXIT
collect_browser_test() {
  local status=0
  wait "$web_pid" || status=$?
  trap - EXIT
  cat "$web_log"
  if [ "$status" -ne 0 ]; then
    echo "== the browser test failed (exit $status): its output is above and in $web_log"
    exit "$status"
  fi
}

phase "build with AddressSanitizer + UndefinedBehaviorSanitizer"
configure_tree "$root" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DMAKEOVER_WERROR=ON -DMAKEOVER_SANITIZE=ON \
  -DMAKEOVER_BENCH=OFF "$debug_info"
nice -n 10 cmake --build "$root/build-asan" -j"$jobs"
phase "fuzz targets: build"
MAKEOVER_JOBS="$jobs" nice -n 10 "$root/tools/fuzz.sh" --build-only

# The sanitizer tests and the fuzzers have the processors to themselves.
phase "waiting for the browser test"
collect_browser_test

phase "tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j"$test_jobs"

phase "fuzzing, ${MAKEOVER_FUZZ_SECONDS:-30} s a target"
# Its seeds come from the pack the first build made.
MAKEOVER_JOBS="$jobs" MAKEOVER_FUZZ_PACK="$root/build-test/assets" "$root/tools/fuzz.sh"
echo "== $phase_name: $((SECONDS - phase_start)) s"
echo "== all: $((SECONDS - started)) s"
