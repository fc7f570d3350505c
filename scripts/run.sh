#!/usr/bin/env bash
# Builds and installs QUVRIX, then starts it in its start directory
# ($QUV_HOME, else ~/QUV).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/run
prefix=${QUVRIX_PREFIX:-$PWD/build/install}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUVRIX_TESTS=OFF -DQUVRIX_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$build"
cmake --install "$build" >/dev/null

home=${QUV_HOME:-$HOME/QUV}
mkdir -p "$home"
cd "$home"
exec "$prefix/bin/quvrix" "$@"
