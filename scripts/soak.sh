#!/bin/sh
# Plays random keys on the real game for SECONDS (default 1800) and reports
# crashes, exit statuses and memory growth: scripts/soak.sh [SECONDS] [SEED]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh" >/dev/null
exec "$ROOT/build/bin/torvane-soak" "${1:-1800}" ${2:+"$2"}
