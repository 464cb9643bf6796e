#!/bin/sh
# The README's example of a level set must be one: the indented block after its
# marker comment is packed and checked by the level tool (every level solvable,
# its "# moves:" right, its "# require: cube" kept).
#
#   ReadmeLevelExample.sh README.md TORVANE_LEVELS
set -u
README=$1
LEVELS=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/torvane-readme-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# From the marker, the first indented block, without its indent.
awk '
    /<!-- The test suite packs this example/ { found = 1; next }
    found && !started && /^    / { started = 1 }
    started && /^    / { print substr($0, 5); next }
    started && /^$/ { print; next }
    started { exit }
' "$README" >"$WORK/Exemple.txt"
if ! grep -q '^[WFBCV]\{16\}$' "$WORK/Exemple.txt"; then
    echo "readme example: no level found after the marker in $README" >&2
    exit 1
fi
grep -q '^# require: cube$' "$WORK/Exemple.txt" || { echo "readme example: no require line" >&2; exit 1; }

cd "$WORK" || exit 1
status=0
"$LEVELS" check Exemple.txt || status=1
"$LEVELS" pack Exemple.txt Exemple.niv >/dev/null || status=1
[ "$(wc -c <Exemple.niv 2>/dev/null)" -eq 192 ] || { echo "readme example: not one level of 192 bytes" >&2; status=1; }
exit $status
