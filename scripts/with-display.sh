#!/bin/sh
# Runs a command on a private virtual display (Xvfb with software OpenGL), and
# stops the display afterwards. The command's exit status is kept.
#
# Xvfb picks a free display number itself (-displayfd) and writes it once it
# accepts connections, so runs started side by side never race for a number.
# -noreset: by default the server resets whenever its last client leaves, and a
# program connecting during the reset is refused.
# The screen is 1280 x 1024 unless TORVANE_SCREEN gives another (1920x1200x24).
set -eu
work=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")
# The file is there before Xvfb starts: the background job opens it only once
# it runs, and the loop below must not find it missing in the meantime.
: >"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 "${TORVANE_SCREEN:-1280x1024x24}" +extension GLX -nolisten tcp \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

# The number is complete once its line has ended.
number=""
for _ in $(seq 1 300); do
    number=$(tr -dc '0-9' <"$work/display" 2>/dev/null || true)
    if [ -n "$number" ] && [ "$(tail -c 1 "$work/display" 2>/dev/null | od -An -c | tr -d ' ')" = '\n' ]; then
        break
    fi
    kill -0 $xvfb 2>/dev/null || break
    number=""
    sleep 0.1
done
if [ -z "$number" ] || ! DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
    echo "with-display: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi

export DISPLAY=":$number"
export LIBGL_ALWAYS_SOFTWARE=1
status=0
"$@" || status=$?
exit $status
