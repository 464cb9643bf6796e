#!/bin/sh
# Runs a command on a private virtual display (Xvfb with software OpenGL), and
# stops the display afterwards. The command's exit status is kept.
set -eu
display=""
for n in $(seq 90 150); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || { echo "with-display: no free display number" >&2; exit 1; }

Xvfb "$display" -screen 0 1280x1024x24 +extension GLX -nolisten tcp >/tmp/xvfb-$$.log 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 1 100); do
    if DISPLAY="$display" xdpyinfo >/dev/null 2>&1; then
        break
    fi
    sleep 0.1
done
DISPLAY="$display" xdpyinfo >/dev/null 2>&1 || { echo "with-display: Xvfb did not start" >&2; cat /tmp/xvfb-$$.log >&2; exit 1; }

export DISPLAY="$display"
export LIBGL_ALWAYS_SOFTWARE=1
status=0
"$@" || status=$?
exit $status
