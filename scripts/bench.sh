#!/bin/sh
# Builds, then runs the benchmarks on the virtual display from the game folder:
#   scripts/bench.sh            everything: the hot paths (particles, sliding,
#                               solver, decoding, mixing), then the frame table
#   scripts/bench.sh frames     only the frame table: every screen's frame times
#                               next to the empty frame of the same run, with all
#                               cores and pinned to two (taskset -c 0,1,
#                               LP_NUM_THREADS=2), the start-up time to the first
#                               intro frame, the screen switches and the resident
#                               memory on each screen
#   scripts/bench.sh smoke      every benchmark once, briefly, with all cores:
#                               a check that each still runs to its end (the
#                               test script runs it; its figures mean nothing)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh" >/dev/null
cd "$ROOT/build/game"
BENCH="$ROOT/build/bench"
FRAME_BENCHES="intro_menu_help_bench game_frame_bench choice_options_congrats_bench"

run() {
    echo "== $*"
    "$ROOT/scripts/with-display.sh" "$@"
}

if [ "${1:-}" = "smoke" ]; then
    # Nobody listens to the smoke run: SDL's dummy driver plays the sound
    # nowhere, and a machine without a sound card prints no driver's complaints.
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    for b in "$BENCH"/*; do
        [ -x "$b" ] && [ -f "$b" ] || continue
        name=$(basename "$b")
        case " $FRAME_BENCHES " in
            *" $name "*) run "$b" 3 >/dev/null ;;
            *)
                case "$name" in
                    switch_bench|startup_bench) run "$b" 1 >/dev/null ;;
                    # In JSON the library's notes on the machine (and on
                    # Debian's build of it, made without NDEBUG) go with the
                    # figures, not to standard error as warnings.
                    *) run "$b" --benchmark_min_time=0.001 --benchmark_format=json >/dev/null ;;
                esac
                ;;
        esac
    done
    exit 0
fi

if [ "${1:-}" != "frames" ]; then
    for b in "$BENCH"/*; do
        [ -x "$b" ] || continue
        case " $FRAME_BENCHES startup_bench switch_bench " in
            *" $(basename "$b") "*) continue ;;
        esac
        run "$b" "$@"
    done
fi

for cores in all two; do
    echo
    echo "######## frame table, $cores cores"
    if [ "$cores" = all ]; then
        pin=""
    else
        pin="taskset -c 0,1 env LP_NUM_THREADS=2"
    fi
    for b in $FRAME_BENCHES switch_bench; do
        [ -x "$BENCH/$b" ] && run $pin "$BENCH/$b"
    done
    [ -x "$BENCH/startup_bench" ] && run $pin "$BENCH/startup_bench" 10
done
