#!/usr/bin/env bash
# Long run of the FAT library's model-based random test: every volume of
# Kelda4FuzzTest.cpp (FAT12, FAT16 and FAT32 in two cluster sizes each), in
# the plain mode and the power-cut mode, runs new seeds one after another
# for its share of the given time, JOBS cases at a time. At the end it adds
# up the figures (runs, operations, power cuts) and lists the cases that
# failed; a failing case prints its seed and a shrunk operation list.
#
#   tools/fat-fuzz.sh [minutes] [build directory]
#
# MINUTES defaults to 30 of wall time in all, the build directory to
# build/dev (configured with the dev preset when missing). FUZZ_SEED sets
# the first seed (default: taken from the clock, printed), JOBS the cases
# run at a time (default 4), STEPS the operations of a run (default 300).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-30}
build=${2:-build/dev}
jobs=${JOBS:-4}
steps=${STEPS:-300}
seed=${FUZZ_SEED:-$(( $(date +%s) % 1000000 * 10 ))}

tools/deps.sh
if [ ! -f "$build/CMakeCache.txt" ]; then cmake --preset dev >/dev/null; fi
cmake --build "$build" --target test_system_kelda4 -j "$jobs"
bin="$build/tests/System/FileMgr/KELDA4/test_system_kelda4"

cases=()
for test in SeededOperationsMatchTheModelAndThePeers PowerCutsLeaveCleanVolumesWithBytesBeforeOrAfter; do
  for vol in fat12_512 fat12_4k fat16_512 fat16_2k fat32_512 fat32_1k; do
    cases+=("Volumes/Kelda4Fuzz.$test/$vol")
  done
done
# Each case gets an equal share of the wall time the jobs give.
seconds=$(( minutes * 60 * jobs / ${#cases[@]} ))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
report="$work/figures"
echo "fat-fuzz: ${#cases[@]} cases, ${seconds} s each, $jobs at a time, first seed $seed, $steps steps a run"
export KELDA4_FUZZ_SECONDS=$seconds KELDA4_FUZZ_SEED=$seed KELDA4_FUZZ_STEPS=$steps
export KELDA4_FUZZ_REPORT=$report
printf '%s\n' "${cases[@]}" | xargs -P "$jobs" -I{} sh -c \
  '"$0" --gtest_filter="$1" >"$2/$(echo "$1" | tr / _).log" 2>&1 || echo "$1" >>"$2/failed"' \
  "$bin" {} "$work"

awk '{ runs += $4; ops += $6; cuts += $8 }
     END { printf "fat-fuzz: %d runs, %d operations, %d power cuts\n", runs, ops, cuts }' "$report"
sort "$report"
if [ -s "$work/failed" ]; then
  echo "fat-fuzz: FAILED cases:"
  while read -r c; do
    echo "== $c"
    cat "$work/$(echo "$c" | tr / _).log"
  done <"$work/failed"
  exit 1
fi
echo "fat-fuzz: all cases passed"
