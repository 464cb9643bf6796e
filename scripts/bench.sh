#!/bin/sh
# Builds, then runs every benchmark on the virtual display (some draw with GL).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
cd "$ROOT/build/game"
for b in "$ROOT"/build/bench/*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$ROOT/scripts/with-display.sh" "$b" "$@"
done
