#!/bin/sh
# The Debian source package's own files agree with the build and the set-up:
# the changelog's newest version is the build's, every package the build
# depends on is one that scripts/setup.sh installs, and the files dh reads are
# where it reads them. (scripts/package.sh builds and checks the packages.)
#
#   DebianSourceTest.sh SOURCE_DIR VERSION
set -u
SOURCE=$1
VERSION=$2
faults=0
fault() {
    echo "debian source: $*" >&2
    faults=$((faults + 1))
}

newest=$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -S Version 2>/dev/null)
[ "${newest%-*}" = "$VERSION" ] || fault "debian/changelog's newest version $newest is not the build's $VERSION"
distribution=$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -S Distribution 2>/dev/null)
[ "$distribution" = unstable ] || fault "debian/changelog's newest entry is for $distribution"

# Build-Depends, one package a line: the names without versions and profiles.
depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$SOURCE/debian/control" | sed '1s/^Build-Depends://; $d' |
    tr ',' '\n' | sed 's/[[(<].*//; s/^ *//; s/ *$//' | grep -v '^$')
[ -n "$depends" ] || fault "no Build-Depends in debian/control"
for package in $depends; do
    [ "$package" = debhelper-compat ] && package=debhelper
    grep -q "^\(.* \)\?$package\( .*\)\?$" "$SOURCE/scripts/setup.sh" ||
        fault "Build-Depends names $package, which scripts/setup.sh does not install"
done

[ -x "$SOURCE/debian/rules" ] || fault "debian/rules is not executable"
for file in control copyright source/format torvane.install torvane-data.install; do
    [ -f "$SOURCE/debian/$file" ] || fault "debian/$file is missing"
done
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$SOURCE/debian/copyright" ||
    fault "debian/copyright is not machine-readable"
cmp -s /usr/share/common-licenses/GPL-3 "$SOURCE/COPYING" || fault "COPYING is not the text of the GPL, version 3"

[ "$faults" -eq 0 ] || exit 1
echo "debian source: agrees with the build ($VERSION) and scripts/setup.sh"
