#!/bin/sh
# Installs the build into a temporary DESTDIR under an unusual prefix, checks the
# layout and the validators, then starts a stand-in program from the installed
# programs' folder with the installed tree read-only and HOME and the XDG
# variables in the temporary folder: it must find the installed data, read the
# shipped options, list the player's level sets, and write the options and the
# progress into the player's folders only.
#
#   InstallTest.sh BUILD_DIR SOURCE_DIR PROBE PROGRAMS
set -u

BUILD=$1
SOURCE=$2
PROBE=$3
PROGRAMS=$4

WORK=$(mktemp -d "${TMPDIR:-/tmp}/torvane-install-XXXXXX")
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
ROOT="$WORK/root"
PREFIX=/opt/torvane-test
TOP="$ROOT$PREFIX"
faults=0

fault() {
    echo "install test: $*" >&2
    faults=$((faults + 1))
}

DESTDIR="$ROOT" cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log" >&2; echo "install test: cmake --install failed" >&2; exit 1; }
sh "$SOURCE/packaging/check-install.sh" "$ROOT" "$PREFIX" "$PROGRAMS" || faults=$((faults + 1))

# The player's own sets: a new one, and one named like a shipped set (other
# case) that must be played in its place.
mkdir -p "$TOP/games"  # not there while no program of the game is built
cp "$PROBE" "$TOP/games/torvane-folder-probe"
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR/.local/share/torvane/Levels"
shipped=$(ls "$TOP/share/games/torvane/Levels" | head -n 1)
shadow=$(echo "$shipped" | tr 'A-Z' 'a-z')
[ "$shadow" != "$shipped" ] || shadow=$(echo "$shipped" | tr 'a-z' 'A-Z')
head -c 192 /dev/zero | tr '\0' 'V' >"$HOME_DIR/.local/share/torvane/Levels/$shadow"
head -c 384 /dev/zero | tr '\0' 'V' >"$HOME_DIR/.local/share/torvane/Levels/Perso.niv"

chmod -R a-w "$ROOT"
before=$(cd "$ROOT" && find . -exec ls -ld --time-style=+%s.%N {} + | sort)

# XDG_CONFIG_HOME given, XDG_DATA_HOME left to its default under HOME.
probe() {
    (cd "$WORK" && env HOME="$HOME_DIR" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME= \
        "$TOP/games/torvane-folder-probe" "$@")
}
first=$(probe play)
second=$(probe)
data=$(cd "$TOP/share/games/torvane" && pwd -P)

expect() {
    echo "$1" | grep -qxF -- "$2" || fault "$3: expected the line '$2' in:
$1"
}
expect "$first" "entered=1" "first start"
expect "$first" "folder=$data" "first start"
expect "$first" "player=1" "first start"
expect "$first" "config=$WORK/config/torvane" "first start"
expect "$first" "data=$HOME_DIR/.local/share/torvane" "first start"
shipped_volume=$(sed -n '/^\[Music\]/,/^\[/s/^Volume=//p' "$SOURCE/data/Options.ini")
expect "$first" "volume=$shipped_volume" "first start reads the shipped options"
expect "$first" "set=Perso.niv 2" "the player's set is listed"
expect "$first" "set=$shadow 1" "the player's set replaces the shipped one of that name"
echo "$first" | grep -qxF "set=$shipped" && fault "the shipped $shipped is still listed beside the player's"
expect "$first" "written=1" "first start"
expect "$second" "volume=3" "a later start reads the player's volume"

grep -qx 'Volume=3' "$WORK/config/torvane/Options.ini" 2>/dev/null || fault "the volume is not in the player's options"
grep -q '^Resolution=' "$WORK/config/torvane/Options.ini" 2>/dev/null ||
    fault "the player's options were not copied from the shipped ones"
grep -qx 'Max=1' "$HOME_DIR/.local/share/torvane/Niveaux.ini" 2>/dev/null ||
    fault "the progress is not in the player's data folder"

after=$(cd "$ROOT" && find . -exec ls -ld --time-style=+%s.%N {} + | sort)
[ "$before" = "$after" ] || fault "the installed tree changed:
$(printf '%s\n' "$before" >"$WORK/before"; printf '%s\n' "$after" | diff "$WORK/before" -)"

if [ "$faults" -ne 0 ]; then
    echo "install test: $faults fault(s)" >&2
    exit 1
fi
echo "install test: passed"
