#!/bin/sh
# Plays an installed game (or one unpacked from its packages) as a new player:
# HOME and the XDG folders in a fresh temporary folder, a window mode set with
# torvane-setup --set, the game started from elsewhere on a virtual display of
# its own; it must reach the menu on a key, draw it, and end on SIGTERM with
# status 143 and its options in the player's folder.
#
#   play-installed.sh PROGRAMS_DIR      (/usr/games for an installed game)
set -u
PROGRAMS=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/torvane-played-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# Runs on the display: everything below until the end of the heredoc.
cat >"$WORK/play" <<'PLAY'
#!/bin/sh
set -u
PROGRAMS=$1
WORK=$2
export HOME="$WORK/home" XDG_CONFIG_HOME= XDG_DATA_HOME= SDL_AUDIODRIVER=dummy TORVANE_TRACE="$WORK/trace"
mkdir -p "$HOME"
cd "$WORK" || exit 1
"$PROGRAMS/torvane-setup" --set 800x600 >/dev/null || { echo "play: torvane-setup --set failed" >&2; exit 1; }
"$PROGRAMS/torvane" 2>"$WORK/err" &
game=$!
traced() {
    # Waits up to 30 s for a line of the trace.
    n=0
    while ! grep -qx "$1" "$WORK/trace" 2>/dev/null; do
        n=$((n + 1))
        [ $n -lt 600 ] && kill -0 $game 2>/dev/null || return 1
        sleep 0.05
    done
}
status=0
if traced "drawn intro"; then
    window=$(xdotool search --name '^Torvane 1\.2$' 2>/dev/null | head -n 1)
    xdotool key --window "$window" space 2>/dev/null
    traced "drawn menu" || { echo "play: the menu never showed" >&2; status=1; }
    import -window "$window" "$WORK/menu.png" 2>/dev/null
    light=$(convert "$WORK/menu.png" -format '%[fx:int(255*mean)]' info: 2>/dev/null || echo 0)
    [ "${light:-0}" -gt 10 ] || { echo "play: the menu is dark ($light)" >&2; status=1; }
else
    echo "play: the intro never showed" >&2
    status=1
fi
kill -TERM $game 2>/dev/null
wait $game
ended=$?
[ $ended -eq 143 ] || { echo "play: the game ended with $ended, not 143" >&2; status=1; }
grep -q '^Resolution=800x600' "$HOME/.config/torvane/Options.ini" 2>/dev/null ||
    { echo "play: no options in the player's folder" >&2; status=1; }
if [ $status -ne 0 ]; then
    echo "play: standard error of the game:" >&2
    cat "$WORK/err" >&2
    echo "play: trace:" >&2
    cat "$WORK/trace" >&2 2>/dev/null
fi
exit $status
PLAY

if sh "$HERE/../scripts/with-display.sh" sh "$WORK/play" "$PROGRAMS" "$WORK"; then
    echo "play-installed: $PROGRAMS/torvane reached its menu and ended on SIGTERM"
else
    exit 1
fi
