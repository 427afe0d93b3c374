#!/usr/bin/env bash
# Builds the CI configuration and runs every test. At the end it prints the
# CPU seconds (user + system, all processes) the build and the tests took:
# the figures CI's time budget is planned on.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --tests
preset=${PRESET:-ci}
jobs=${JOBS:-$(nproc)}

# CPU seconds (user + system) of every finished child process so far, into
# the variable named. `times` must run in this shell, not in a pipe's.
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
children_cpu() {
  times >"$cpu_file"
  printf -v "$1" '%s' "$(awk 'NR == 2 {
    t = 0
    for (i = 1; i <= 2; ++i) { split($i, p, "m"); t += p[1] * 60 + p[2] }
    printf "%.0f", t }' "$cpu_file")"
}

# CTest runs each test binary as shards of about this many cases; every case
# still runs in a process of its own, forked from the shard's started image
# (HANDSET_TEST_CASES_PER_SHARD in the root CMakeLists.txt). 0: one CTest
# test per case, each process started anew.
cases_per_shard=${CASES_PER_SHARD:-20}

cmake --preset "$preset" -DHANDSET_TEST_CASES_PER_SHARD="$cases_per_shard" >/dev/null
# The static libraries must not depend on each other in a cycle.
tools/check-lib-cycles.sh "build/$preset"
# Every C and C++ source laid out as .clang-format says.
tools/check-format.sh
# docs/layout.md lists every library folder with its opening comment.
tools/gen-layout.py --check
# Only the porting layer includes the host kernel and the NAND, board and CPU models.
tools/check-port-includes.sh
# Module ids and dispatch actions are named from the module catalogue, not
# typed again as numbers.
tools/check-module-ids.sh
# The main job's own configuration (tools/run.sh: the release preset without
# the tests) must configure too; CI builds only the ci preset.
main_cfg=$(mktemp -d)
if ! cmake --preset release -B "$main_cfg" -DHANDSET_TESTS=OFF >"$main_cfg/configure.log" 2>&1; then
  cat "$main_cfg/configure.log" >&2
  echo "test: the main job's configuration (release preset, no tests) fails" >&2
  rm -rf "$main_cfg"
  exit 1
fi
rm -rf "$main_cfg"
children_cpu cpu0
cmake --build --preset "$preset" -j "$jobs"
children_cpu cpu1
rc=0
ctest --preset "$preset" -j "$jobs" "$@" || rc=$?
children_cpu cpu2
echo "test: CPU seconds: build $((cpu1 - cpu0)), tests $((cpu2 - cpu1)) (preset $preset, $jobs jobs)"
# The cases' own share of it (case runner's figures; .ci/case-figures lists
# the largest cases and the total per binary).
if ((cases_per_shard > 0)); then
  .ci/case-figures "build/$preset" 0 | sed 's/^/test: /' || true
fi
exit "$rc"
