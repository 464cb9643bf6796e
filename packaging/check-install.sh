#!/bin/sh
# Checks an installed tree of the game: the Debian games layout, nothing else,
# no player's files among the data, and the desktop entry, the metainfo and the
# manual page through their validators.
#
#   check-install.sh ROOT PREFIX [PROGRAMS]
#
# ROOT is the DESTDIR (or the unpacked packages), PREFIX the installation
# prefix (/usr/local, /usr), PROGRAMS the programs that must be there (default
# "torvane torvane-setup torvane-levels"; pass "" while they are not built yet).
# Prints every fault found and exits 1 when there was one.
set -u

ROOT=$1
PREFIX=$2
PROGRAMS=${3-torvane torvane-setup torvane-levels}
TOP="$ROOT$PREFIX"
DATA="$TOP/share/games/torvane"
APP=org.torvane.Torvane
faults=0

fault() {
    echo "check-install: $*" >&2
    faults=$((faults + 1))
}

need_file() {
    [ -f "$1" ] || fault "missing $1"
}

# The programs, executable, in games/.
for program in $PROGRAMS; do
    [ -f "$TOP/games/$program" ] && [ -x "$TOP/games/$program" ] || fault "missing program games/$program"
done

# The data: the shipped options, every data folder, level sets; no player's state.
need_file "$DATA/F/I/Options.ini"
grep -q '^Resolution=' "$DATA/F/I/Options.ini" 2>/dev/null || fault "the shipped options hold no display mode"
for folder in F/I F/T F/W F/M Levels; do
    [ -n "$(ls -A "$DATA/$folder" 2>/dev/null)" ] || fault "empty or missing data folder $folder"
done
ls "$DATA"/Levels/*.niv >/dev/null 2>&1 || fault "no level set in Levels"
player_files=$(find "$DATA" \( -iname Niveaux.ini -o -name '.*' \) 2>/dev/null)
[ -z "$player_files" ] || fault "player's or temporary files among the data: $player_files"
# The icons are shipped once, in the icon theme.
icons=$(find "$DATA" -name 'Icon*.png' 2>/dev/null)
[ -z "$icons" ] || fault "icons among the data as well as in the icon theme: $icons"

# Nothing outside the layout.
strays=$(cd "$ROOT" && find ".$PREFIX" -type f | sed "s|^\\.$PREFIX/||" | grep -v \
    -e '^games/' -e '^share/games/torvane/' -e "^share/applications/$APP\\.desktop\$" \
    -e "^share/metainfo/$APP\\.metainfo\\.xml\$" -e '^share/man/man6/torvane\(-setup\|-levels\)\?\.6\.gz$' \
    -e '^share/man/fr/man6/torvane\(-setup\)\?\.6\.gz$' -e '^share/locale/[a-z]*/LC_MESSAGES/torvane\.mo$' \
    -e '^share/icons/hicolor/[0-9]*x[0-9]*/apps/torvane\.png$' -e '^share/doc/torvane\(-data\)\?/')
[ -z "$strays" ] || fault "files outside the layout: $strays"

# Desktop entry: valid, in the game's categories, both programs as actions.
DESKTOP="$TOP/share/applications/$APP.desktop"
need_file "$DESKTOP"
if [ -f "$DESKTOP" ]; then
    desktop-file-validate "$DESKTOP" || fault "desktop-file-validate rejects $DESKTOP"
    grep -qx 'Categories=Game;LogicGame;' "$DESKTOP" || fault "desktop entry: not in Game;LogicGame;"
    grep -qx 'Exec=torvane' "$DESKTOP" || fault "desktop entry: does not start torvane"
    grep -qx 'Exec=torvane-setup' "$DESKTOP" || fault "desktop entry: no action starting torvane-setup"
    grep -q '^Name\[fr\]=' "$DESKTOP" && grep -q '^Comment\[fr\]=' "$DESKTOP" ||
        fault "desktop entry: no French name or comment"
fi

# AppStream metainfo: valid without the network, launching this desktop entry.
METAINFO="$TOP/share/metainfo/$APP.metainfo.xml"
need_file "$METAINFO"
if [ -f "$METAINFO" ]; then
    appstreamcli validate --no-net "$METAINFO" >/dev/null 2>&1 ||
        fault "appstreamcli rejects $METAINFO: $(appstreamcli validate --no-net "$METAINFO" 2>&1)"
    grep -q "<launchable type=\"desktop-id\">$APP.desktop</launchable>" "$METAINFO" ||
        fault "metainfo: does not launch $APP.desktop"
    grep -q "<project_license>GPL-3.0-or-later</project_license>" "$METAINFO" ||
        fault "metainfo: no project licence"
    grep -q "<lang>fr</lang>" "$METAINFO" && grep -q "<lang>en</lang>" "$METAINFO" ||
        fault "metainfo: not both languages"
fi

# Manual pages: the game's and the companion's render without warnings, and
# say what they must.
MAN="$TOP/share/man/man6"
for page in torvane:XDG_DATA_HOME torvane-setup:--no-start "torvane-levels:THE TEXT FORM"; do
    name=${page%%:*}
    need_file "$MAN/$name.6.gz"
    [ -f "$MAN/$name.6.gz" ] || continue
    warnings=$(MANWIDTH=80 man --warnings -l "$MAN/$name.6.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fault "manual page $name(6) warnings: $warnings"
    MANWIDTH=80 man -l "$MAN/$name.6.gz" 2>/dev/null | grep -q -e "${page#*:}" ||
        fault "manual page $name(6) does not render"
done

# The pages in French, and the English catalogue of the game's texts.
for page in torvane:XDG_DATA_HOME torvane-setup:--no-start; do
    name=${page%%:*}
    french="$TOP/share/man/fr/man6/$name.6.gz"
    need_file "$french"
    [ -f "$french" ] || continue
    warnings=$(MANWIDTH=80 man --warnings -l "$french" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fault "French manual page $name(6) warnings: $warnings"
    MANWIDTH=80 man -l "$french" 2>/dev/null | grep -q -e "${page#*:}" ||
        fault "French manual page $name(6) does not render"
done
CATALOGUE="$TOP/share/locale/en/LC_MESSAGES/torvane.mo"
need_file "$CATALOGUE"
if [ -f "$CATALOGUE" ] && command -v msgunfmt >/dev/null 2>&1; then
    msgunfmt "$CATALOGUE" 2>/dev/null | grep -q '^msgstr "Sound volume"$' ||
        fault "the English catalogue does not translate the game's texts"
fi
[ -f "$DATA/F/T/en/Partie.jpg" ] || fault "no English pictures in the data"

# The licence: the text itself beside a plain install, the machine-readable
# copyright file in a package.
DOC="$TOP/share/doc/torvane"
if [ -f "$DOC/copyright" ]; then
    grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$DOC/copyright" ||
        fault "the copyright file is not machine-readable"
    grep -q '^License: GPL-3+$' "$DOC/copyright" || fault "the copyright file does not state GPL-3+"
else
    grep -q 'GNU GENERAL PUBLIC LICENSE' "$DOC/COPYING" 2>/dev/null || fault "no licence in $DOC"
fi

# Icons: every size the game draws, each once, in hicolor.
for size in 16 24 32 48 256; do
    themed="$TOP/share/icons/hicolor/${size}x$size/apps/torvane.png"
    if [ ! -f "$themed" ]; then
        fault "icon of $size pixels missing in hicolor"
    elif command -v identify >/dev/null 2>&1 &&
        [ "$(identify -format '%m %wx%h' "$themed" 2>/dev/null)" != "PNG ${size}x$size" ]; then
        fault "hicolor icon of $size pixels is not a ${size}x$size PNG"
    fi
done

if [ "$faults" -ne 0 ]; then
    echo "check-install: $faults fault(s) in $TOP" >&2
    exit 1
fi
echo "check-install: $TOP is complete"
