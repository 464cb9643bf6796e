#!/bin/sh
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/, makes their seeds from the game
# folder, and runs every target for SECONDS seconds (default 30).
#
# Usage: scripts/fuzz.sh [SECONDS] [-j JOBS] [TARGET...]
#   -j JOBS  run JOBS targets side by side (default 1: one after another, which
#            suits a 2-core machine; give the number of cores to go faster).
#   TARGET   names such as jpeg or sound; all of them when none is given.
#
# The corpus each target grows is kept in build-fuzz/corpus/<target> and reused by
# the next run. An input that crashes, breaks a promise, runs longer than 10 s or
# asks for more than 512 MB at once is kept in build-fuzz/findings/<target>/; a
# log per target is in build-fuzz/logs/. Exit status 1 when anything was found.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-fuzz"
SECONDS_EACH=30
JOBS=1
TARGETS=""
ALL="profile level_file level_text jpeg bitmap sound particles settings progress"
usage() {
    sed -n 's/^# \{0,1\}//; 2,/^set -eu/p' "$0" | sed '/^set -eu/d'
    echo "Targets: $ALL"
}
refuse() {
    echo "fuzz: $*" >&2
    echo "fuzz: see scripts/fuzz.sh --help" >&2
    exit 2
}
is_whole() {
    case "$1" in '' | *[!0-9]*) return 1 ;; *) return 0 ;; esac
}
while [ $# -gt 0 ]; do
    case "$1" in
    -h | --help) usage; exit 0 ;;
    --version) echo "fuzz.sh of Torvane $(sed -n 's/^project(Torvane VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")"; exit 0 ;;
    -j) [ $# -ge 2 ] && is_whole "$2" || refuse "-j needs a number of jobs"; JOBS=$2; shift 2 ;;
    -j*) is_whole "${1#-j}" || refuse "-j needs a number of jobs"; JOBS=${1#-j}; shift ;;
    -*) refuse "unknown option $1" ;;
    [0-9]*) is_whole "$1" || refuse "SECONDS is a whole number, not $1"; SECONDS_EACH=$1; shift ;;
    *)
        case " $ALL " in *" $1 "*) ;; *) refuse "no fuzz target $1 (targets: $ALL)" ;; esac
        TARGETS="$TARGETS $1"; shift ;;
    esac
done
[ -n "$TARGETS" ] || TARGETS=$ALL

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is missing (scripts/setup.sh installs it)" >&2
    exit 2
fi

# The seeds come from the game folder of the ordinary build.
if [ ! -d "$ROOT/build/game/F" ]; then
    cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$ROOT/build" -j "$(nproc)" --target game_data
fi
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DTORVANE_FUZZ=ON -DTORVANE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
"$ROOT/scripts/fuzz-seeds.sh" "$ROOT/build/game" "$ROOT/data/levels" "$BUILD/seeds"

# Seeds folder and longest input of each target.
seeds_of() {
    case "$1" in
    jpeg) echo "jpeg 32768" ;;
    bitmap) echo "bitmap 16384" ;;
    sound) echo "sound 131072" ;;
    level_text) echo "level_text 16384" ;;
    *) echo "$1 8192" ;;
    esac
}

run_one() {
    target=$1
    set -- $(seeds_of "$target")
    mkdir -p "$BUILD/corpus/$target" "$BUILD/findings/$target" "$BUILD/logs"
    # The decoders' own messages on the standard error stream (libjpeg's) would
    # drown the log: they are closed; sanitizer reports and libFuzzer's still show.
    quiet=""
    [ "$target" = jpeg ] && quiet="-close_fd_mask=2"
    status=0
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
        "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=512 -max_len="$2" -print_final_stats=1 $quiet \
        -artifact_prefix="$BUILD/findings/$target/" "$BUILD/corpus/$target" "$BUILD/seeds/$1" \
        >"$BUILD/logs/$target.log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/logs/$target.log" | tail -n 1)
    cov=$(grep -E '^#[0-9]+.*(DONE|INITED|NEW|REDUCE|pulse)' "$BUILD/logs/$target.log" | tail -n 1 |
        sed -n 's/.*cov: \([0-9]*\) ft: \([0-9]*\).*corp: \([0-9]*\)\/.*/\1 edges, \2 features, corpus \3/p')
    found=$(find "$BUILD/findings/$target" -type f | wc -l)
    printf '%-11s status %s, %s executions, %s, %s findings\n' "$target" "$status" "${runs:-?}" "${cov:-?}" "$found"
    [ "$status" -eq 0 ] && [ "$found" -eq 0 ]
}

failed=0
if [ "$JOBS" -le 1 ]; then
    for t in $TARGETS; do
        run_one "$t" || failed=1
    done
else
    # A simple pool: start up to JOBS runs, wait for the batch, go on.
    results="$BUILD/logs/results"
    mkdir -p "$BUILD/logs"
    : >"$results"
    pids=""
    n=0
    for t in $TARGETS; do
        ( run_one "$t" >>"$results" || echo "$t failed" >>"$results" ) &
        pids="$pids $!"
        n=$((n + 1))
        if [ "$n" -ge "$JOBS" ]; then
            wait $pids
            pids=""
            n=0
        fi
    done
    wait $pids
    grep -v ' failed$' "$results" | sort
    grep -q ' failed$' "$results" && failed=1
fi
exit $failed
