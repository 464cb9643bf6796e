#!/bin/sh
# Checks the Debian packages that scripts/package.sh built: prints their fields,
# files and dependencies; checks that they hold what each must and nothing
# twice, that every library a program needs comes from a package Depends names
# (stb from Debian's libstb0, not compiled in), that lintian reports no error and
# no warning, and that the game unpacked from them plays to its menu.
#
#   check-packages.sh OUT_DIR
#
# Exits 1 when a check fails.
set -eu
OUT=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)

faults=0
fault() {
    echo "check-packages: $*" >&2
    faults=$((faults + 1))
}

GAME=$(ls "$OUT"/torvane_*.deb 2>/dev/null | head -n 1)
DATA=$(ls "$OUT"/torvane-data_*.deb 2>/dev/null | head -n 1)
DBGSYM=$(ls "$OUT"/torvane-dbgsym_*.deb 2>/dev/null | head -n 1)
[ -n "$GAME" ] && [ -n "$DATA" ] && [ -n "$DBGSYM" ] || {
    echo "check-packages: torvane, torvane-data and torvane-dbgsym are not all in $OUT" >&2
    exit 1
}

for deb in "$GAME" "$DATA" "$DBGSYM"; do
    echo "== $(basename "$deb")"
    dpkg-deb --field "$deb" Package Version Architecture Section Multi-Arch Installed-Size Depends
done
[ "$(dpkg-deb --field "$GAME" Architecture)" != all ] || fault "torvane is Architecture all"
[ "$(dpkg-deb --field "$DATA" Architecture)" = all ] || fault "torvane-data is not Architecture all"
version=$(dpkg-deb --field "$GAME" Version)
[ "$(dpkg-deb --field "$DATA" Version)" = "$version" ] || fault "the two packages' versions differ"

# Both unpacked into one tree, as installed: the layout, the validators.
ROOT="$OUT/unpacked"
rm -rf "$ROOT"
mkdir -p "$ROOT"
for deb in "$GAME" "$DATA"; do
    dpkg-deb --extract "$deb" "$ROOT"
    owners=$(dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print $6 }')
    [ -z "$owners" ] || fault "$(basename "$deb"): files not owned by root: $owners"
done
sh "$HERE/check-install.sh" "$ROOT" /usr || faults=$((faults + 1))

# Each file in one package only, each in the right one.
game_files=$(dpkg-deb --contents "$GAME" | awk '$6 !~ /\/$/ { print $6 }')
data_files=$(dpkg-deb --contents "$DATA" | awk '$6 !~ /\/$/ { print $6 }')
echo "== files: $(echo "$game_files" | wc -l) in torvane, $(echo "$data_files" | wc -l) in torvane-data"
echo "$game_files" | sed 's|^\./||'
echo "$data_files" | grep -q '^\./usr/share/games/torvane/Levels/.*\.niv$' || fault "torvane-data holds no level set"
stray=$(echo "$data_files" | grep -v -e '^\./usr/share/games/torvane/' -e '^\./usr/share/doc/torvane-data/' \
    -e '^\./usr/share/locale/[a-z]*/LC_MESSAGES/torvane\.mo$' || true)
[ -z "$stray" ] || fault "torvane-data holds files beside the data: $stray"
stray=$(echo "$game_files" | grep '^\./usr/share/games/' || true)
[ -z "$stray" ] || fault "torvane holds data of torvane-data: $stray"
for program in torvane torvane-setup torvane-levels; do
    echo "$game_files" | grep -qx "\./usr/games/$program" || fault "torvane lacks /usr/games/$program"
    echo "$game_files" | grep -qx "\./usr/share/man/man6/$program\.6\.gz" || fault "torvane lacks the page of $program"
done
for program in torvane torvane-setup; do
    echo "$game_files" | grep -qx "\./usr/share/man/fr/man6/$program\.6\.gz" ||
        fault "torvane lacks the French page of $program"
done
echo "$data_files" | grep -qx '\./usr/share/locale/en/LC_MESSAGES/torvane\.mo' ||
    fault "torvane-data lacks the English catalogue"
[ "$(echo "$game_files" | grep -c '/icons/hicolor/.*/torvane\.png$')" -eq 5 ] || fault "torvane does not hold the five icons"

# Dependencies: each library a program needs comes from a package that Depends
# names.
depends=$(dpkg-deb --field "$GAME" Depends)
echo "== dependencies"
for program in torvane torvane-setup torvane-levels; do
    binary="$ROOT/usr/games/$program"
    [ -f "$binary" ] || continue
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
objdump -p "$ROOT/usr/games/torvane" | grep -q 'NEEDED *libstb\.so\.0' || fault "torvane does not use Debian's libstb"
if nm -D --defined-only "$ROOT/usr/games/torvane" 2>/dev/null | grep -q ' stbi_load_from_memory$'; then
    fault "torvane holds a copy of the picture decoder"
fi
echo "$depends" | grep -q "torvane-data (= $version)" || fault "torvane does not depend on torvane-data of its version"

# Debian's own checks: errors and warnings are faults (the informational tags
# are printed with them, for the record).
echo "== lintian"
if ! command -v lintian >/dev/null 2>&1; then
    fault "lintian is missing (scripts/setup.sh installs it)"
else
    # lintian leaves a scratch file in its temporary folder: it gets one of
    # its own, removed afterwards. Its remark on being run as root (CI, a
    # container) is no finding about the packages.
    mkdir -p "$OUT/lintian-tmp"
    if ! TMPDIR="$OUT/lintian-tmp" lintian --fail-on error,warning --tag-display-limit 0 "$GAME" "$DATA" "$DBGSYM" \
        2>"$OUT/lintian-tmp/stderr"; then
        fault "lintian reports errors or warnings (above)"
    fi
    grep -v '^running with root privileges is not recommended!$' "$OUT/lintian-tmp/stderr" >&2 || true
    rm -rf "$OUT/lintian-tmp"
fi

# The game as unpacked from the packages, on a virtual display, to its menu.
echo "== the unpacked game"
sh "$HERE/play-installed.sh" "$ROOT/usr/games" || fault "the unpacked game does not play"

if [ "$faults" -ne 0 ]; then
    echo "check-packages: $faults fault(s)" >&2
    exit 1
fi
echo "== checked: $(basename "$GAME") $(basename "$DATA") $(basename "$DBGSYM")"
