#!/usr/bin/env bash
# Builds the CI configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
preset=${PRESET:-ci}
jobs=${JOBS:-$(nproc)}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs" "$@"
