#!/bin/sh
# Sets everything up, builds, and makes the Debian package build/package/torvane_<version>_<arch>.deb
# with CPack's DEB generator; prints its fields, file list and dependencies, and checks them
# (packaging/make-deb.sh). Install it with: sudo apt install ./build/package/torvane_*.deb
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh"
"$ROOT/packaging/make-deb.sh" "$ROOT/build" "$ROOT/build/package"
