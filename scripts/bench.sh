#!/usr/bin/env bash
# Builds an optimised tree and runs the benchmarks; prints the figures side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUVRIX_TESTS=OFF
cmake --build "$build" --target zumhost zumlink quvrix_bench
"$build/bench/quvrix_bench" "$@"
