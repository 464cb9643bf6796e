#!/bin/sh
# Installs what is missing, then configures and builds into build/ (with
# TORVANE_JOBS jobs, every core by default): everything
# (the game folder build/game, the tools in build/bin, the tests and
# benchmarks), or only the CMake targets named on the command line.
#
#   scripts/build.sh                             everything
#   scripts/build.sh torvane torvane-setup game_data   the game alone
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/setup.sh"
JOBS=${TORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TORVANE_CMAKE_ARGS:-}
if [ $# -eq 0 ]; then
    cmake --build "$ROOT/build" -j "$JOBS"
else
    cmake --build "$ROOT/build" -j "$JOBS" --target "$@"
fi
