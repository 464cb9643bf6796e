#!/bin/sh
# Screenshots of the real game for the README, taken by the end-to-end tours at
# 1024 x 768 into docs/screenshots. Every screen seeds its random looks (burst
# corners, colours, the music drawn) with TORVANE_SEED rather than the clock,
# so a run takes the same pictures as the last one, but for where the moving
# effects happen to be when each is taken.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh" >/dev/null
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
cd "$ROOT/build/tests"
TORVANE_SEED=1 TORVANE_TOUR_SIZE=1024x768 TORVANE_SHOTS_DIR="$shots" ./tour_e2e_tests
# The README shows them at half size.
mkdir -p "$ROOT/docs/screenshots"
for name in menu choice level-stage game congratulations options help; do
    convert "$shots/$name.png" -resize 50% -strip "$ROOT/docs/screenshots/$name.png"
done
