#!/bin/sh
# Installs every Debian package the game, its tools and its tests need, when missing.
# Runs as root directly, otherwise through sudo.
set -eu

# Every package of debian/control's Build-Depends is here (the debian_source
# test checks it), and what the scripts use besides: debhelper and lintian for
# the Debian packages (scripts/package.sh), xvfb (with xvfb-run) for the
# suite, valgrind, clang and the benchmark library for the other checks.
PACKAGES="
build-essential cmake pkgconf
freeglut3-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev libxrandr-dev
libjpeg-dev libstb-dev
libsdl2-dev libopenmpt-dev libsndfile1-dev
libfreetype-dev fonts-dejavu-core fonts-comfortaa fonts-lobster
gettext
libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth xdotool imagemagick x11-utils
dpkg-dev debhelper file desktop-file-utils appstream man-db lintian
valgrind
clang libclang-rt-dev clang-format
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "setup: all packages present"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "setup: missing packages:$missing" >&2
    echo "setup: run this script as root or install sudo" >&2
    exit 1
fi

echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
