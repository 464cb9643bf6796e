#!/bin/sh
# Installs what is missing, then configures and builds everything into build/:
# the game folder build/game, the tools in build/bin, the tests and benchmarks.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/setup.sh"
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TORVANE_CMAKE_ARGS:-}
cmake --build "$ROOT/build" -j "$JOBS"
