#!/bin/sh
# Writes the catalogue template of the game's texts to OUT: every text the
# sources pass to Tr, TrPlural, TrUtf8 or TrMark (xgettext), and the names of the
# shipped level sets (data/levels/*.txt), under the context "level set".
#
#   scripts/make-pot.sh OUT.pot
#
# Locations name the file only, not the line, so that moving code does not
# change the template.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/torvane-pot.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# The folders whose texts a player sees; the level and review tools speak to
# developers, in English, and stay out.
cd "$ROOT"
find app platform services particles stage play screens setup tools/assets/pictures \
    -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$work/files"

xgettext --language=C++ --from-code=UTF-8 --files-from="$work/files" \
    --keyword --keyword=Tr --keyword=TrUtf8 --keyword=TrMark --keyword=TrPlural:1,2 \
    --flag=Tr:1:pass-c-format --flag=TrUtf8:1:pass-c-format --flag=TrPlural:1:pass-c-format \
    --flag=TrPlural:2:pass-c-format --flag=FillIn:1:c-format \
    --add-comments=TRANSLATORS: --add-location=file --sort-by-file \
    --package-name=Torvane --package-version="$(sed -n 's/^project(Torvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)" \
    --msgid-bugs-address=torvane@example.org --copyright-holder="The Torvane developers" \
    --output="$work/code.pot"

# The shipped sets' names, which the choice shows translated.
{
    for set in data/levels/*.txt; do
        name=$(basename "$set" .txt)
        [ "$name" = CMakeLists ] && continue
        printf '#: %s\nmsgctxt "level set"\nmsgid "%s"\nmsgstr ""\n\n' "$set" "$name"
    done
} >"$work/sets.po"
printf 'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n' >"$work/sets.pot"
cat "$work/sets.po" >>"$work/sets.pot"

msgcat --use-first --add-location=file "$work/code.pot" "$work/sets.pot" --output-file="$OUT"
