#!/bin/sh
# Screenshots of the real game for the README, taken by the end-to-end tours at
# 1024 x 768 into docs/screenshots.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh" >/dev/null
mkdir -p "$ROOT/docs/screenshots"
cd "$ROOT/build/tests"
TORVANE_TOUR_SIZE=1024x768 TORVANE_SHOTS_DIR="$ROOT/docs/screenshots" ./tour_e2e_tests
