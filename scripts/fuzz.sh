#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (or $TAMRIL_BUILD_DIR-fuzz) and runs each
# for SECONDS (3 unless given: `scripts/fuzz.sh 600` for a long run), then prints the executions
# per target. What a run finds stays in the build folder's corpus; an input that breaks a
# property is written there as crash-* and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3}
build=${TAMRIL_BUILD_DIR:-build}-fuzz
CXX=clang++ CC=clang cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMRIL_FUZZ=ON \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target fuzz_targets
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
summary=()
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  corpus="$build/corpus/$target"
  mkdir -p "$corpus" "$build/findings"
  log="$build/$target.log"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" "$corpus" "$seeds" > "$log" 2>&1; then
    cat "$log" >&2
    echo "fuzz: $target failed; the input is in $build/findings/" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  summary+=("$(printf '%-22s %10s executions in %ss' "$target" "$runs" "$seconds")")
done
printf 'fuzz: %s\n' "${summary[@]}"
