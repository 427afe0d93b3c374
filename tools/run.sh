#!/usr/bin/env bash
# Builds the optimised configuration and boots the handset on the host over
# its board directory (default var/board, made with factory defaults).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target handset
exec build/release/host/handset/handset "$@"
