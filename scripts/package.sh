#!/bin/sh
# Builds the Debian packages as a clean machine would: the source tree copied
# without any build folder into build/package/torvane-<version>/, then
# `dpkg-buildpackage -us -uc -b` there, which writes torvane, torvane-data and
# torvane-dbgsym to build/package/. Then checks them (packaging/check-packages.sh):
# their files and dependencies, lintian (no error, no warning), and the game
# unpacked from them played to its menu on a virtual display.
#
#   scripts/package.sh [--no-check] [--install]
#
#   --no-check  the package build runs no test suite (DEB_BUILD_OPTIONS=nocheck,
#               and the nocheck profile), for a run that has run the suite
#               already (CI does, in scripts/test.sh)
#   --install   then also installs both packages with apt, plays the installed
#               game to its menu, and removes them again: for a machine of
#               its own (CI), since it changes the system (as root, or through
#               sudo)
#
# TORVANE_JOBS sets the build's parallel jobs (default: the number of cores).
# Install the packages with: sudo apt install ./build/package/torvane_*.deb ./build/package/torvane-data_*.deb
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
check=yes
install=no
for arg in "$@"; do
    case "$arg" in
    --no-check) check=no ;;
    --install) install=yes ;;
    --help | -h)
        sed -n '2,/^set -eu/p' "$0" | sed '$d; s/^# \{0,1\}//'
        exit 0 ;;
    *)
        echo "package.sh: unknown option $arg" >&2
        exit 2 ;;
    esac
done
"$ROOT/scripts/setup.sh"

version=$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)
OUT="$ROOT/build/package"
SOURCE="$OUT/torvane-${version%-*}"
rm -rf "$OUT"
mkdir -p "$SOURCE"
# The tree as a fresh clone has it: what git tracks, with what is changed and
# not yet committed; from an unpacked tarball, everything but build folders.
if git -C "$ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh | tar --null -T - -cf -) |
        tar -xf - -C "$SOURCE"
else
    (cd "$ROOT" && tar --exclude='./build' --exclude='./build-*' --exclude='./obj-*' -cf - .) | tar -xf - -C "$SOURCE"
fi

jobs=${TORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
options="parallel=$jobs"
profiles=""
if [ "$check" = no ]; then
    options="$options nocheck"
    profiles="-Pnocheck"
fi
echo "package: dpkg-buildpackage -us -uc -b $profiles (DEB_BUILD_OPTIONS=$options) in $SOURCE"
if ! (cd "$SOURCE" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -b $profiles) >"$OUT/build.log" 2>&1; then
    tail -n 60 "$OUT/build.log" >&2
    echo "package: the package build failed (the whole log: $OUT/build.log)" >&2
    exit 1
fi
grep -E '(warning|error): ' "$OUT/build.log" | grep -v -e '^ *[0-9]*/[0-9]* Test' | head -n 20 || true
rm -rf "$SOURCE"

sh "$ROOT/packaging/check-packages.sh" "$OUT"

if [ "$install" = yes ]; then
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO=sudo; fi
    echo "== apt install"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "$OUT"/torvane_*.deb "$OUT"/torvane-data_*.deb >"$OUT/install.log" 2>&1 ||
        { cat "$OUT/install.log" >&2; echo "package: apt could not install the packages" >&2; exit 1; }
    status=0
    sh "$ROOT/packaging/play-installed.sh" /usr/games || status=1
    man -w torvane-levels >/dev/null 2>&1 || { echo "package: man finds no page of torvane-levels" >&2; status=1; }
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q torvane torvane-data >>"$OUT/install.log" 2>&1 ||
        { echo "package: apt could not remove the packages" >&2; status=1; }
    [ $status -eq 0 ] || exit 1
    echo "== installed, played and removed"
fi
