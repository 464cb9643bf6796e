#!/bin/sh
# Sets everything up, builds, and runs the whole test suite on a virtual display.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
JOBS=$(nproc 2>/dev/null || echo 2)
cd "$ROOT/build"
"$ROOT/scripts/with-display.sh" ctest --output-on-failure -j "$JOBS" "$@"
