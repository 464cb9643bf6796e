#!/bin/sh
# A scripted tour of the real game under valgrind's memcheck: start-up, the
# intro, the menu, the level-set choice, a level played and solved, back, and
# quitting from the menu. Fails when memcheck reports an error; the reports
# are kept in build/memcheck/.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$ROOT/scripts/build.sh" >/dev/null
OUT="$ROOT/build/memcheck"
rm -rf "$OUT"
mkdir -p "$OUT"
export TORVANE_E2E_TIME_SCALE=40
export TORVANE_E2E_WRAPPER="valgrind --tool=memcheck --error-exitcode=99 --num-callers=40 \
--suppressions=$ROOT/scripts/sanitizer/valgrind.supp --log-file=$OUT/memcheck-%p.log"
cd "$ROOT/build/tests"
status=0
./tour_e2e_tests --gtest_filter='TourTest.IntroMenuChoiceAndAPlayedLevel' || status=1
for log in "$OUT"/memcheck-*.log; do
    grep -H "ERROR SUMMARY" "$log" || true
done
exit $status
