#!/bin/sh
# Builds the Debian package of the build into a temporary folder and checks it
# (packaging/make-deb.sh): its layout under /usr, its owners, its dependencies.
#
#   PackageTest.sh BUILD_DIR SOURCE_DIR
set -u
OUT=$(mktemp -d "${TMPDIR:-/tmp}/torvane-package-XXXXXX")
trap 'rm -rf "$OUT"' EXIT
sh "$2/packaging/make-deb.sh" "$1" "$OUT" >"$OUT/make-deb.log" 2>&1
status=$?
[ "$status" -eq 0 ] || cat "$OUT/make-deb.log"
exit "$status"
