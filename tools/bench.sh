#!/usr/bin/env bash
# Builds the optimised configuration's benchmark programs (bench/, the
# release preset) and runs each of them; the figures are also kept as JSON
# under build/release/bench-results/.
#
#   tools/bench.sh                       every benchmark program
#   tools/bench.sh nand boot             only the programs whose name holds a word given
#   tools/bench.sh -- --benchmark_filter=Write   arguments after -- go to every program
#
# Quiet while building (one line; a failed build shows its whole output).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
mkdir -p "$build"

words=()
while (($#)) && [ "$1" != -- ]; do
  words+=("$1")
  shift
done
(($#)) && shift  # the "--"

# Some benchmarks drive the system through the tests' rigs (the widget
# set's, the media glue's, the contacts service's capture), so the build
# has the tests on, with their packages; the main job's build (tools/run.sh)
# turns them off in the same folder, and then this configures it again.
deps_stamp=$build/.bench-deps-checked
if [ ! -f "$deps_stamp" ] || [ tools/deps.sh -nt "$deps_stamp" ]; then
  tools/deps.sh --tests
  touch "$deps_stamp"
fi

log=$build/.bench-build.log
if [ ! -f "$build/build.ninja" ] || [ CMakePresets.json -nt "$build/CMakeCache.txt" ] ||
  ! grep -q '^HANDSET_TESTS:BOOL=ON$' "$build/CMakeCache.txt"; then
  if ! cmake --preset release -DHANDSET_TESTS=ON >"$log" 2>&1; then
    cat "$log" >&2
    echo "bench: configuring $build failed" >&2
    exit 1
  fi
fi

targets=()
while read -r t _; do
  t=${t%:}
  [[ $t == bench_* ]] || continue
  if ((${#words[@]})); then
    keep=0
    for w in "${words[@]}"; do [[ $t == *"$w"* ]] && keep=1; done
    ((keep)) || continue
  fi
  targets+=("$t")
done < <(cmake --build "$build" --target help 2>/dev/null)
if ((${#targets[@]} == 0)); then
  echo "bench: no benchmark program matches: ${words[*]:-(all)}" >&2
  exit 1
fi

echo "bench: building ${targets[*]} ($build) ..."
if ! cmake --build --preset release -j "$(nproc)" --target "${targets[@]}" >"$log" 2>&1; then
  cat "$log" >&2
  echo "bench: the build failed" >&2
  exit 1
fi

mkdir -p "$build/bench-results"
status=0
for t in "${targets[@]}"; do
  exe=$(find "$build/bench" -type f -name "$t" -perm -u+x | head -n 1)
  echo "== $t"
  "$exe" --benchmark_out="$build/bench-results/$t.json" --benchmark_out_format=json "$@" ||
    { echo "bench: $t failed" >&2; status=1; }
done
exit "$status"
