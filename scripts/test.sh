#!/bin/sh
# Sets everything up, builds everything (the game, the tools, the tests and the
# benchmarks), and runs the whole test suite on a virtual display. Arguments go
# to ctest (-R REGEX runs some tests, and skips the fuzz runs).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# Warnings are errors here: a warning the suite lets through would stay.
TORVANE_CMAKE_ARGS="-DTORVANE_WERROR=ON ${TORVANE_CMAKE_ARGS:-}" "$ROOT/scripts/build.sh"
JOBS=${TORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
cd "$ROOT/build"
status=0
"$ROOT/scripts/with-display.sh" ctest --output-on-failure -j "$JOBS" "$@" || status=$?

# The benchmarks once each, briefly: they are measures, not tests, so only
# their running to the end is checked here (scripts/bench.sh for the figures).
if [ "$status" -eq 0 ] && [ $# -eq 0 ] && [ -d "$ROOT/build/bench" ]; then
    "$ROOT/scripts/bench.sh" smoke || status=$?
fi

# Then every fuzz target for a short while (30 s each, as many side by side as
# the machine has cores: about two and a half minutes on two), when clang is
# there and the whole suite passed. TORVANE_FUZZ_SECONDS=0 skips this.
FUZZ_SECONDS=${TORVANE_FUZZ_SECONDS:-30}
if [ "$status" -eq 0 ] && [ $# -eq 0 ] && [ "$FUZZ_SECONDS" -gt 0 ] && command -v clang++ >/dev/null 2>&1; then
    "$ROOT/scripts/fuzz.sh" "$FUZZ_SECONDS" -j "$JOBS" || status=$?
fi
exit $status
