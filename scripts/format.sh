#!/bin/sh
# Formats every C++ source of the tree by the root's .clang-format, or, with
# --check, lists the files that are not formatted so and fails.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
case "${1:-}" in
--help|-h)
    echo "usage: scripts/format.sh [--check]"
    echo "Formats the tree's C++ sources by .clang-format; --check only lists those that differ."
    exit 0 ;;
--check|"") ;;
*)
    echo "format.sh: unknown option ${1}" >&2
    exit 2 ;;
esac
if ! command -v clang-format >/dev/null 2>&1; then
    echo "format.sh: clang-format is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi
files=$(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    status=0
    for f in $files; do
        if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
            echo "not formatted: $f"
            status=1
        fi
    done
    exit $status
fi
echo "$files" | xargs clang-format -i
