#!/bin/sh
# Builds the Debian package from a configured and built tree with CPack's DEB
# generator, prints its fields, its file list and its dependencies, and checks
# them: the unpacked package must pass check-install.sh under /usr, every
# library a packaged program needs must come from a package named in Depends,
# and lintian must report no error and no warning.
#
#   make-deb.sh BUILD_DIR OUT_DIR
#
# Prints the path of the package last. Exits 1 when a check fails.
set -eu

BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)

rm -f "$OUT"/*.deb
if ! cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUT" >"$OUT/cpack.log" 2>&1; then
    cat "$OUT/cpack.log" >&2
    echo "make-deb: cpack failed" >&2
    exit 1
fi
DEB=$(ls "$OUT"/*.deb)

echo "== $(basename "$DEB")"
dpkg-deb --field "$DEB" Package Version Architecture Section Priority Maintainer Installed-Size Depends
echo "== files"
dpkg-deb --contents "$DEB" | awk '{ print $1, $3, $6 }'

faults=0
fault() {
    echo "make-deb: $*" >&2
    faults=$((faults + 1))
}

UNPACKED="$OUT/unpacked"
rm -rf "$UNPACKED"
dpkg-deb --extract "$DEB" "$UNPACKED"

# Every file belongs to root; the programs that the build made are in the package.
owners=$(dpkg-deb --contents "$DEB" | awk '$2 != "root/root" { print $6 }')
[ -z "$owners" ] || fault "files not owned by root: $owners"
programs=""
for program in torvane torvane-setup; do
    [ -x "$BUILD/game/$program" ] && programs="$programs $program"
done
sh "$HERE/check-install.sh" "$UNPACKED" /usr "$programs" || faults=$((faults + 1))

# Dependencies: each library a program needs is provided by a package that
# Depends names.
depends=$(dpkg-deb --field "$DEB" Depends)
echo "== dependencies"
echo "Depends: ${depends:-(none)}"
[ -n "$programs" ] || echo "(no program of the game is built yet: only the data is packaged)"
for program in $programs; do
    binary="$UNPACKED/usr/games/$program"
    file "$binary" | grep -q 'stripped' && ! file "$binary" | grep -q 'not stripped' || fault "$program is not stripped"
    resolved=$(ldd "$binary" 2>/dev/null)
    for library in $(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }'); do
        path=$(echo "$resolved" | awk -v lib="$library" '$1 == lib && $2 == "=>" { print $3; exit }')
        owner=""
        for candidate in "$path" "$(readlink -f "$path" 2>/dev/null)" "${path#/usr}"; do
            [ -n "$owner" ] || [ -z "$candidate" ] ||
                owner=$(dpkg -S "$candidate" 2>/dev/null | head -n 1 | cut -d: -f1) || true
        done
        echo "$program: $library from ${owner:-?}"
        if [ -z "$owner" ]; then
            fault "$program needs $library, which no installed package provides"
        elif ! echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//' | grep -qx "$owner"; then
            fault "$program needs $library from $owner, which Depends does not name"
        fi
    done
done
[ -z "$programs" ] || [ -n "$depends" ] || fault "no dependencies found for the programs"

# Debian's own checks: errors and warnings are faults (the informational tags
# are printed with them, for the record).
echo "== lintian"
if ! command -v lintian >/dev/null 2>&1; then
    fault "lintian is missing (scripts/setup.sh installs it)"
else
    # lintian leaves a scratch file behind in its temporary folder: it gets one
    # of its own, removed afterwards.
    mkdir -p "$OUT/lintian-tmp"
    if ! TMPDIR="$OUT/lintian-tmp" lintian --fail-on error,warning --tag-display-limit 0 "$DEB" 2>/dev/null; then
        fault "lintian reports errors or warnings (above)"
    fi
    rm -rf "$OUT/lintian-tmp"
fi

if [ "$faults" -ne 0 ]; then
    echo "make-deb: $faults fault(s)" >&2
    exit 1
fi
echo "== checked: $DEB"
