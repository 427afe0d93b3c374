#!/usr/bin/env bash
# Runs the tests that meet peers on the host's clock (host threads, socket
# peers, python3, openssl and kannel processes) many times while every core
# is kept busy, and prints the cases that failed with how often. A test that
# meets such a peer must hold however slowly the peer runs: this is how to
# see that it does. See docs/testing.md.
#
#   tools/stress-test.sh [-B DIR] [-n ROUNDS] [-j JOBS] [-c WORKERS] [-f FILTER] [--suite]
#
#   -B DIR      the configured build directory to build and run (default
#               build/$PRESET, PRESET ci unless set, configured if need be)
#   -n ROUNDS   runs of each case (default 20)
#   -j JOBS     shards run at once (default $JOBS, else the number of cores)
#   -c WORKERS  stress-ng CPU workers (default the number of cores); 0 adds
#               no load of its own (the machine's own load only)
#   -f FILTER   a GoogleTest filter in place of the list's (the peer
#               binaries' cases it names)
#   --suite     runs the whole suite once (ctest) under the same load
#               instead of the peer cases
#
# Builds the peer test binaries (or the whole suite with --suite) of the
# build directory first. Each case runs in a process of its own through the
# case runner (tests/support/CaseRunner.cpp); the output of every failed
# shard is kept under DIR/stress/ (with --suite, ctest's log there). Prints
# the failures with their counts and exits 1 when any case failed.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${PRESET:-ci}
build=""
rounds=20
jobs=${JOBS:-$(nproc)}
workers=$(nproc)
filter=""
suite=0
usage() {
  sed -n '8,19p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
while (($#)); do
  case $1 in
    -B) build=$2; shift 2 ;;
    -n) rounds=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -c) workers=$2; shift 2 ;;
    -f) filter=$2; shift 2 ;;
    --suite) suite=1; shift ;;
    *) usage ;;
  esac
done

# The test binaries whose cases meet peers on the host's clock, with the
# filter that picks those cases where the binary holds others too. A new
# test that meets such a peer goes here.
peers=(
  "tests/Protocol/DataSecurity/test_protocol_datasecurity" "*"
  "tests/Protocol/HTTP/test_protocol_http" "*"
  "tests/Protocol/PushOTA/test_protocol_push" "*"
  "tests/Protocol/Socket/test_protocol_socket" "*"
  "tests/Protocol/WDP/test_protocol_wdp" "*"
  "tests/Protocol/WSP/test_protocol_wsp" "*"
  "tests/Protocol/WTP/test_protocol_wtp" "*"
  "tests/OEM/OemSocket/test_oem_oemsocket" "*"
  "tests/omx_/handlers/test_media_handlers" "*"
  "tests/vmcs/dataservice/test_media_dataservice" "*"
  "tests/mapi/vmcs_api/adapt_layer/test_media_adapt" "Playback.Rtsp*"
  "tests/src/comp/test_media_comp" "DemuxReader.Rtsp*"
  "tests/host/hw/rtspclient/test_host_rtspclient" "*"
  "tests/host/hw/kernel/test_host_kernel" "KnRun.Outside*:KnRun.*Probe*"
  "tests/support/test_support_harness" "HarnessPeerWait.*"
  "tests/host/hw/window/test_host_window" "*"
  "tests/host/handset/test_host_handset" "HandsetBlog.*:HandsetPower.AKill*"
)

tools/deps.sh --tests
command -v stress-ng >/dev/null || { echo "stress-test: stress-ng is missing" >&2; exit 1; }
if [ -z "$build" ]; then
  build=build/$preset
  [ -f "$build/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
fi
[ -f "$build/CMakeCache.txt" ] || { echo "stress-test: $build is no configured build directory" >&2; exit 2; }
if ((suite)); then
  cmake --build "$build" -j "$jobs"
else
  targets=()
  for ((i = 0; i < ${#peers[@]}; i += 2)); do targets+=("$(basename "${peers[i]}")"); done
  cmake --build "$build" -j "$jobs" --target "${targets[@]}"
fi

stress_pid=""
stop_stress() {
  if [ -n "$stress_pid" ]; then
    kill "$stress_pid" 2>/dev/null || true
    wait "$stress_pid" 2>/dev/null || true
    stress_pid=""
  fi
}
trap stop_stress EXIT
if ((workers > 0)); then
  # At the default priority the workers compete with the tests as a build
  # on the same machine would (a lower one would let the tests run ahead).
  stress-ng --cpu "$workers" --cpu-load 100 --timeout 6h --quiet &
  stress_pid=$!
  echo "stress-test: $workers stress-ng CPU workers (pid $stress_pid) keep every core busy"
fi
start=$SECONDS

out=$build/stress
rm -rf "$out"
mkdir -p "$out"

if ((suite)); then
  rc=0
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --no-tests=error 2>&1 |
    tee "$out/ctest.log" || rc=$?
  stop_stress
  # ctest's own summary: "N% tests passed, F tests failed out of T".
  line=$(grep -E '^[0-9]+% tests passed' "$out/ctest.log" | tail -1 || true)
  total=$(sed -n 's/.* out of \([0-9]*\).*/\1/p' <<<"$line")
  failed=$(sed -n 's/.*, \([0-9]*\) tests\{0,1\} failed.*/\1/p' <<<"$line")
  if [ -z "$line" ]; then
    echo "stress-test: ctest gave no summary (exit $rc); its log: $out/ctest.log"
    exit 1
  fi
  echo "stress-test: the whole suite under load: ${total:-?} ctest tests, ${failed:-?} failed," \
    "$((SECONDS - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg); ctest's log: $out/ctest.log"
  ((rc == 0 && ${failed:-1} == 0))
  exit
fi

# One line per shard run: binary, gtest filter, shard, shards, round.
list=$out/runs
: >"$list"
cases=0
for ((i = 0; i < ${#peers[@]}; i += 2)); do
  bin=$build/${peers[i]}
  f=${filter:-${peers[i + 1]}}
  n=$("$bin" --gtest_list_tests --gtest_filter="$f" | grep -c '^  ' || true)
  ((n > 0)) || continue
  cases=$((cases + n))
  shards=$(((n + 9) / 10))
  for ((r = 1; r <= rounds; ++r)); do
    for ((s = 0; s < shards; ++s)); do echo "$bin $f $s $shards $r"; done
  done >>"$list"
done
# Rounds interleaved: every case meets the load throughout, not one binary
# at a time.
sort -k5,5n -k1,1 -o "$list" "$list"
echo "stress-test: $cases cases, $rounds rounds each, $jobs shards at once"

run_shard() {
  local bin=$1 f=$2 s=$3 shards=$4 r=$5 log
  log=$(mktemp "$OUT/shard.XXXXXX")
  "$bin" --handset_shard="$s/$shards" --gtest_filter="$f" >"$log" 2>&1 || true
  # Keep the whole output of a shard with a failure; a shard that ended
  # without its summary line failed as a whole.
  if grep -q '^\[ FAILURE  \] [^ ]*:' "$log" || ! grep -q '^\[==========\] shard .* failed' "$log"; then
    mv "$log" "$OUT/failed-$(basename "$bin")-$s-of-$shards-round$r.log"
  else
    rm -f "$log"
  fi
}
export -f run_shard
export OUT=$out
xargs -P "$jobs" -L 1 bash -c 'run_shard "$@"' _ <"$list"
elapsed=$((SECONDS - start))
load=$(cut -d' ' -f1-3 /proc/loadavg)
stop_stress

runs=$((cases * rounds))
failures=0
shopt -s nullglob
logs=("$out"/failed-*.log)
if ((${#logs[@]})); then
  echo "stress-test: failures (count, case):"
  {
    for l in "${logs[@]}"; do
      if grep -q '^\[==========\] shard .* failed' "$l"; then
        grep -h '^\[ FAILURE  \] [^ ]*:' "$l" | sed 's/^\[ FAILURE  \] \([^:]*\):.*/\1/'
      else
        echo "(a whole shard: $(basename "$l"))"
      fi
    done
  } | sort | uniq -c | sort -rn | tee "$out/summary"
  failures=$(awk '{ s += $1 } END { print s + 0 }' "$out/summary")
  echo "stress-test: the failed shards' output: $out/failed-*.log"
fi
echo "stress-test: $runs case runs ($cases cases x $rounds), $failures failed, $elapsed s, load $load"
((failures == 0))
