#!/bin/sh
# Sets everything up, builds, and starts the game from its folder build/game.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
cd "$ROOT/build/game"
if [ ! -x ./torvane ]; then
    echo "play: the game's entry point is not built yet; build/game holds its data so far." >&2
    exit 0
fi
exec ./torvane "$@"
