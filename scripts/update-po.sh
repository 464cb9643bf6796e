#!/bin/sh
# After a text of the game is added, changed or removed: writes the catalogue
# template po/torvane.pot from the sources again and merges it into every
# translation (po/*.po), where a new text then waits, untranslated, for its
# translation (a changed one is marked fuzzy until it is checked).
#
#   scripts/update-po.sh
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/make-pot.sh" "$ROOT/po/torvane.pot"
for po in "$ROOT"/po/*.po; do
    msgmerge --quiet --update --backup=none --add-location=file "$po" "$ROOT/po/torvane.pot"
    printf '%s: ' "$(basename "$po")"
    msgfmt --check --statistics --output-file=/dev/null "$po"
done
