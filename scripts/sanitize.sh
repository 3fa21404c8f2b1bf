#!/usr/bin/env bash
# Builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ (or
# $TAMRIL_BUILD_DIR-sanitize) and runs it, the program the tests start included; a report of
# either fails the test that caused it. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TAMRIL_BUILD_DIR:-build}-sanitize
# The build itself runs the tools and lists each test executable's tests, so these hold there too.
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/leaks.supp:print_suppressions=0
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTAMRIL_SANITIZE=ON \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"
if [[ $# -gt 0 ]]; then
  exec ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
