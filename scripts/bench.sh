#!/bin/sh
# Builds, then runs the benchmarks on the virtual display from the game folder:
#   scripts/bench.sh            everything: the hot paths (particles, sliding,
#                               solver, decoding, mixing), then the frame table
#   scripts/bench.sh frames     only the frame table: every screen's median and
#                               p95 frame time as a ratio to one window-covering
#                               picture drawn in the same series, at 1024 x 768
#                               and 1920 x 1080, with all cores and pinned to two
#                               (taskset -c 0,1, LP_NUM_THREADS=2): the median of
#                               three alternating rounds and their spread; then
#                               the CPU a game capped at the display's rate costs
#                               on each screen, the start-up time to the first
#                               intro frame, the screen switches and the resident
#                               memory on each screen.
#                               TORVANE_BENCH_FRAMES sets the frames of each
#                               block (120), TORVANE_BENCH_ROUNDS the rounds (3).
#   scripts/bench.sh daily      only the level of the day: made for each date of
#                               52 weeks on two threads pinned to two cores
#                               (taskset -c 0,1), then on one thread pinned to
#                               one; TORVANE_BENCH_DAYS sets the dates (364)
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
                    switch_bench|startup_bench|capped_cpu_bench|daily_level_bench) run "$b" 1 >/dev/null ;;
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

daily() {
    days=${TORVANE_BENCH_DAYS:-364}
    echo "######## the level of the day, two threads on two cores"
    taskset -c 0,1 "$BENCH/daily_level_bench" "$days" 2
    echo "######## the level of the day, one thread on one core"
    taskset -c 0 "$BENCH/daily_level_bench" "$days" 1
}

if [ "${1:-}" = "daily" ]; then
    daily
    exit 0
fi

if [ "${1:-}" != "frames" ]; then
    for b in "$BENCH"/*; do
        [ -x "$b" ] || continue
        case " $FRAME_BENCHES startup_bench switch_bench capped_cpu_bench daily_level_bench " in
            *" $(basename "$b") "*) continue ;;
        esac
        run "$b" "$@"
    done
    daily
fi

pin_for() {
    if [ "$1" = all ]; then
        echo ""
    else
        echo "taskset -c 0,1 env LP_NUM_THREADS=2"
    fi
}

# The frame table. Every series line of the frame benchmarks reads
#   series NAME | empty M P | drawn M P | copied M P | screen M P | x picture M P
# and is kept with its size, cores and round; the rounds alternate between
# the four configurations, so a load that comes and goes weighs on all alike.
raw=$(mktemp "${TMPDIR:-/tmp}/torvane-frames.XXXXXX")
trap 'rm -f "$raw"' EXIT
frames=${TORVANE_BENCH_FRAMES:-120}
rounds=${TORVANE_BENCH_ROUNDS:-3}
echo "== frame table: $rounds rounds, $frames frames per block (output kept in $raw while it runs)"
round=1
while [ "$round" -le "$rounds" ]; do
    for size in 1024x768 1920x1080; do
        for cores in all two; do
            for b in $FRAME_BENCHES; do
                [ -x "$BENCH/$b" ] || continue
                TORVANE_SCREEN=1920x1200x24 TORVANE_BENCH_SIZE=$size "$ROOT/scripts/with-display.sh" \
                    $(pin_for $cores) "$BENCH/$b" "$frames" 2>/dev/null |
                    sed -n "s/^series \(.*\)$/$size $cores $round | \1/p" >>"$raw"
            done
        done
    done
    echo "   round $round done"
    round=$((round + 1))
done

echo
echo "######## frame table: x one window-covering picture drawn in the same series"
echo "######## median of the rounds +- half their spread in %, then [p95 x picture]"
awk -F' [|] ' '
function num(field, k,   parts) { split(field, parts, " "); return parts[k] + 0 }
function sorted(list, n,   i, j, t) {
    for (i = 2; i <= n; ++i) for (j = i; j > 1 && list[j - 1] > list[j]; --j) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
}
function cell(key,   n, i, m, p, lo, hi, values, p95s) {
    n = count[key]
    if (n == 0) return sprintf("%-19s", "-")
    for (i = 1; i <= n; ++i) { values[i] = ratio[key, i]; p95s[i] = ratio95[key, i] }
    sorted(values, n); sorted(p95s, n)
    m = values[int((n + 1) / 2)]; p = p95s[int((n + 1) / 2)]
    lo = values[1]; hi = values[n]
    return sprintf("%5.2f +-%2.0f%% [%5.2f]", m, m > 0 ? 50 * (hi - lo) / m : 0, p)
}
function add(key, value, value95) {
    ++count[key]; ratio[key, count[key]] = value; ratio95[key, count[key]] = value95
}
{
    split($1, config, " "); column = config[1] " " config[2]; name = $2
    drawn = num($4, 2); drawn95 = num($4, 3)
    if (drawn <= 0 || drawn95 <= 0) next
    if (!(name in seen)) { seen[name] = 1; names[++rows] = name }
    add(name SUBSEP column, num($6, 2) / drawn, num($6, 3) / drawn95)
    add("empty frame" SUBSEP column, num($3, 2) / drawn, num($3, 3) / drawn95)
    add("picture copied" SUBSEP column, num($5, 2) / drawn, num($5, 3) / drawn95)
    add("picture drawn, ms" SUBSEP column, drawn, drawn95)
}
END {
    split("1024x768 all|1024x768 two|1920x1080 all|1920x1080 two", columns, "|")
    printf "%-36s", "screen"
    for (c = 1; c <= 4; ++c) printf " | %-19s", columns[c] " cores"
    printf "\n"
    names[++rows] = "empty frame"; names[++rows] = "picture copied"; names[++rows] = "picture drawn, ms"
    for (r = 1; r <= rows; ++r) {
        printf "%-36s", names[r]
        for (c = 1; c <= 4; ++c) printf " | %s", cell(names[r] SUBSEP columns[c])
        printf "\n"
    }
}' "$raw"

for cores in two all; do
    echo
    echo "######## the game capped at the display rate, $cores cores, 1024 x 768"
    [ -x "$BENCH/capped_cpu_bench" ] && run $(pin_for $cores) "$BENCH/capped_cpu_bench"
done
for cores in all two; do
    echo
    echo "######## start-up, switches and memory, $cores cores"
    [ -x "$BENCH/switch_bench" ] && run $(pin_for $cores) "$BENCH/switch_bench"
    [ -x "$BENCH/startup_bench" ] && run $(pin_for $cores) "$BENCH/startup_bench" 10
done
