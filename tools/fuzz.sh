#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz and runs each for
# a bounded time over seeds from the asset pack and the scenarios, plus the inputs kept
# in tests/fuzz/corpus/<target>/. A crash fails the run and leaves its input in
# build-fuzz/artifacts/<target>/: fix the fault, then keep the input in the corpus.
#   MAKEOVER_FUZZ_SECONDS  seconds per target (default 30)
#   MAKEOVER_FUZZ_TARGETS  which targets (default: all)
#   MAKEOVER_FUZZ_PACK     an asset pack made already (e.g. build-test/assets) to take the
#                          seeds from; without it build-fuzz makes its own
# "fuzz.sh --build-only" builds the targets and runs none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${MAKEOVER_FUZZ_SECONDS:-30}
targets=${MAKEOVER_FUZZ_TARGETS:-"fonts_fuzz pictures_fuzz particles_fuzz script_fuzz"}

. "$root/tools/configure.sh"
CC=clang CXX=clang++ configure_tree "$root" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAKEOVER_WERROR=ON \
  -DMAKEOVER_FUZZ=ON
pack=${MAKEOVER_FUZZ_PACK:-}
if [ "${1:-}" = "--build-only" ]; then
  cmake --build "$build" -j"${MAKEOVER_JOBS:-$(nproc)}" --target fuzz_targets
  exit 0
fi
if [ -n "$pack" ]; then
  cmake --build "$build" -j"${MAKEOVER_JOBS:-$(nproc)}" --target fuzz_targets
else
  cmake --build "$build" -j"${MAKEOVER_JOBS:-$(nproc)}" --target fuzz_targets assets_pack
  pack="$build/assets"
fi

# Seeds: real files of each kind, small enough to mutate quickly.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{fonts_fuzz,pictures_fuzz,particles_fuzz,script_fuzz}
cp "$pack"/f_*.ttf "$pack"/f_*.otf "$seeds/fonts_fuzz/"
find "$pack" -name '*.png' -size -3k | sort | head -n 8 | xargs -I{} cp {} "$seeds/pictures_fuzz/"
cp "$pack"/sp_bg.jpg "$seeds/pictures_fuzz/"
find "$pack" -name '*.plist' -exec cp {} "$seeds/particles_fuzz/" \;
cp "$root"/tests/scenarios/*.txt "$seeds/script_fuzz/"

# One target on each processor at a time (libFuzzer runs in one thread): each still
# has its full time.
fuzz_one() {
  local t=$1 work="$build/corpus/$1" artifacts="$build/artifacts/$1" log="$build/$1.log"
  mkdir -p "$work" "$artifacts"
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "$root/tests/fuzz/corpus/$t" "$seeds/$t" >"$log" 2>&1; then
    result="0 crashes"
  else
    result="CRASHED, input in $artifacts/ (log $log)"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$t: ${runs:-?} runs in ${seconds} s, $result" >"$build/$t.result"
  [ "$result" = "0 crashes" ]
}

at_once=${MAKEOVER_JOBS:-$(nproc)}
pids=()
status=0
for t in $targets; do
  rm -f "$build/$t.result"
  if [ ${#pids[@]} -ge "$at_once" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
  fuzz_one "$t" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for t in $targets; do cat "$build/$t.result"; done
exit $status
