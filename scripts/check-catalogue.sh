#!/bin/sh
# Fails when a text the game shows has no translation: the template made from
# the sources now (scripts/make-pot.sh) must hold the same texts as
# po/torvane.pot, and every translation (po/*.po) must translate each of them,
# none fuzzy, none left over. scripts/update-po.sh brings the files up to date;
# then translate what it reports.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/torvane-catalogue.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
status=0

"$ROOT/scripts/make-pot.sh" "$work/fresh.pot"
if ! msgcmp --use-untranslated "$ROOT/po/torvane.pot" "$work/fresh.pot" 2>"$work/out" ||
    ! msgcmp --use-untranslated "$work/fresh.pot" "$ROOT/po/torvane.pot" 2>>"$work/out"; then
    cat "$work/out" >&2
    echo "check-catalogue: po/torvane.pot is not the sources' (run scripts/update-po.sh)" >&2
    status=1
fi
for po in "$ROOT"/po/*.po; do
    name=$(basename "$po")
    if ! msgfmt --check --output-file=/dev/null "$po"; then
        status=1
        continue
    fi
    # Every text of the sources translated, and nothing translated that the
    # sources no longer hold.
    if ! msgcmp "$po" "$work/fresh.pot" 2>"$work/out" ||
        ! msgcmp --use-untranslated "$work/fresh.pot" "$po" 2>>"$work/out"; then
        cat "$work/out" >&2
        echo "check-catalogue: $name does not translate the sources' texts (run scripts/update-po.sh, then translate)" >&2
        status=1
    fi
    counts=$(msgfmt --statistics --output-file=/dev/null "$po" 2>&1)
    case "$counts" in
    *fuzzy* | *untranslated*)
        echo "check-catalogue: $name: $counts" >&2
        status=1
        ;;
    *) echo "$name: $counts" ;;
    esac
done
exit $status
