#!/usr/bin/env bash
# Fails when a C or C++ source of the project is not laid out as
# .clang-format says. The formatter's version is pinned (tools/deps.sh
# installs it): another version lays some constructs out differently, so
# the check and the one who reformats must use the same one.
#
#   tools/check-format.sh          check, print the files that differ
#   tools/check-format.sh --fix    reformat them in place
#
# Checked: every tracked .c, .cc, .cpp, .cxx, .h and .hpp file outside
# data/. Not checked: the .inc tables (generated or laid out by hand as
# rows, one record a line) and the data folder. Exits 0 when every file is
# clean, 1 when one is not, 2 when the formatter is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-16}
if ! command -v "$CLANG_FORMAT" >/dev/null; then
  echo "check-format: $CLANG_FORMAT not found (tools/deps.sh installs it)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hpp' | grep -v '^data/')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$(nproc)" "$CLANG_FORMAT" -i
  exit 0
fi
bad=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 64 -P "$(nproc)" "$CLANG_FORMAT" --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "check-format: not laid out as .clang-format says ($CLANG_FORMAT; tools/check-format.sh --fix):" >&2
  printf '  %s\n' $bad >&2
  exit 1
fi
echo "check-format: ${#files[@]} sources laid out as .clang-format says"
