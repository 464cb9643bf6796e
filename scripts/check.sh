#!/bin/sh
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer, in
# its own build folder (build-asan), on a virtual display.
#
# Leaks are checked in the tests that need no display. Programs that draw load
# the software GL driver, which keeps per-process allocations until exit and is
# unloaded before the leak check runs, so its allocations cannot be told from
# ours; there, memory errors and undefined behaviour are checked, leaks are not.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/setup.sh"
JOBS=$(nproc 2>/dev/null || echo 2)
cmake -S "$ROOT" -B "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVANE_SANITIZE=ON -DTORVANE_WERROR=ON ${TORVANE_CMAKE_ARGS:-}
cmake --build "$ROOT/build-asan" -j "$JOBS"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitizer/lsan.supp:print_suppressions=0"
cd "$ROOT/build-asan"
status=0
ASAN_OPTIONS="detect_leaks=1:halt_on_error=1" \
    "$ROOT/scripts/with-display.sh" ctest --output-on-failure -j "$JOBS" -L unit "$@" || status=1
ASAN_OPTIONS="detect_leaks=0:halt_on_error=1" \
    "$ROOT/scripts/with-display.sh" ctest --output-on-failure -j "$JOBS" -LE unit "$@" || status=1
exit $status
