#!/usr/bin/env bash
# Builds the optimised configuration and boots the handset on the host over
# its board directory (default var/board, made with factory defaults).
#
# Quiet when all is well: one "building" line, then the handset's own log.
# A failed build shows its whole output. The package check and the
# configure step are skipped while nothing they depend on has changed
# (tools/deps.sh, CMakePresets.json); the build itself then only redoes
# what changed, usually nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
mkdir -p "$build"

# The package check again only when the package list changed.
deps_stamp=$build/.deps-checked
if [ ! -f "$deps_stamp" ] || [ tools/deps.sh -nt "$deps_stamp" ]; then
  tools/deps.sh
  touch "$deps_stamp"
fi

log=$build/.run-build.log
if [ ! -f "$build/build.ninja" ] || [ CMakePresets.json -nt "$build/CMakeCache.txt" ]; then
  if ! cmake --preset release >"$log" 2>&1; then
    cat "$log" >&2
    echo "run: configuring $build failed" >&2
    exit 1
  fi
fi
echo "run: building the handset program ($build) ..."
if ! cmake --build --preset release -j "$(nproc)" --target handset >"$log" 2>&1; then
  cat "$log" >&2
  echo "run: the build failed" >&2
  exit 1
fi
exec "$build/host/handset/handset" "$@"
