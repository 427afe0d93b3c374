#!/bin/bash
# Builds the optimised configuration and boots the handset on the host over
# its board directory (default var/board, made with factory defaults).
#
# Quiet when all is well: the handset's own log, after one "building" line
# when something had to be built. A failed build shows its whole output.
# The package check and the configure step are skipped while nothing they
# depend on has changed (tools/deps.sh, CMakePresets.json). The build is
# skipped while no file or folder the program is built from (the top-level
# CMake files, cmake/, data/, host/, src/, tools/) is newer than the last
# successful build's stamp: one walk of those, much cheaper than the build
# tool loading its whole graph to find nothing to do. Anything newer, or a
# deleted file (its folder is newer), runs the build, which then redoes
# only what changed. On a built tree the script starts no process but that
# walk before it hands over to the program (a process start is dear).
#
# HANDSET_BUILD_DIR names another build directory of the optimised
# configuration (the boot benchmark runs the script over its own build).
set -euo pipefail
case $0 in
  */*) cd "${0%/*}/.." ;;
  *) cd .. ;;
esac
build=${HANDSET_BUILD_DIR:-build/release}
[ -d "$build" ] || mkdir -p "$build"

# The package check again only when the package list changed.
deps_stamp=$build/.deps-checked
if [ ! -f "$deps_stamp" ] || [ tools/deps.sh -nt "$deps_stamp" ]; then
  tools/deps.sh
  touch "$deps_stamp"
fi

log=$build/.run-build.log
if [ ! -f "$build/build.ninja" ] || [ CMakePresets.json -nt "$build/CMakeCache.txt" ]; then
  if ! cmake --preset release -B "$build" >"$log" 2>&1; then
    cat "$log" >&2
    echo "run: configuring $build failed" >&2
    exit 1
  fi
fi
program=$build/host/handset/handset
built_stamp=$build/.run-built
if [ -f "$built_stamp" ] && [ -x "$program" ] &&
  [ -z "$(find CMakeLists.txt CMakePresets.json cmake data host src tools \
    -newer "$built_stamp" -print -quit 2>&1 || echo changed)" ]; then
  exec "$program" "$@"
fi
echo "run: building the handset program ($build) ..."
# The stamp is taken before the build, so a file changed while it runs
# counts as newer next time.
touch "$built_stamp.next"
if ! cmake --build "$build" -j "$(nproc)" --target handset >"$log" 2>&1; then
  cat "$log" >&2
  echo "run: the build failed" >&2
  exit 1
fi
mv "$built_stamp.next" "$built_stamp"
exec "$program" "$@"
