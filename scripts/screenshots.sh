#!/bin/sh
# Screenshots of the real game for the README, taken by the end-to-end tours at
# 1024 x 768: in French into docs/screenshots, in English into
# docs/screenshots/en. Every screen seeds its random looks (burst corners,
# colours, the music drawn) with TORVANE_SEED rather than the clock, so a run
# takes the same pictures as the last one, but for where the moving effects
# happen to be when each is taken. TORVANE_TOUR_SIZE=1280x720
# scripts/screenshots.sh DIR takes them at another size into DIR/fr and DIR/en
# instead, for looking at.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh" >/dev/null
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
size=${TORVANE_TOUR_SIZE:-1024x768}
cd "$ROOT/build/tests"
for language in fr en; do
    mkdir -p "$shots/$language"
    TORVANE_E2E_LANGUAGE=$language TORVANE_SEED=1 TORVANE_TOUR_SIZE=$size TORVANE_SHOTS_DIR="$shots/$language" \
        ./tour_e2e_tests
done
for language in fr en; do
    if [ $# -gt 0 ]; then
        mkdir -p "$1/$language"
        cp "$shots/$language"/*.png "$1/$language/"
        continue
    fi
    # The README shows them at half size.
    target="$ROOT/docs/screenshots"
    [ "$language" = fr ] || target="$target/$language"
    mkdir -p "$target"
    for name in menu choice level-stage game congratulations options help workshop; do
        convert "$shots/$language/$name.png" -resize 50% -strip "$target/$name.png"
    done
done
