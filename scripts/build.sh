#!/usr/bin/env bash
# Configures and builds into build/ (or $TAMRIL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TAMRIL_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)"
