#!/bin/sh
# Sets everything up, builds what the game needs (the game, its companion
# torvane-setup and the generated data; not the tests, benchmarks or other
# tools, which scripts/test.sh builds) and starts the game from its folder
# build/game. Arguments go to the game (torvane --help).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh" torvane torvane-setup game_data
cd "$ROOT/build/game"
exec ./torvane "$@"
