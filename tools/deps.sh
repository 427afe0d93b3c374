#!/usr/bin/env bash
# Installs the Debian packages the build, the main job and the tests need,
# asking apt only for what is missing. Safe to run again.
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libpng-dev libsqlite3-dev libssl-dev
  libjemalloc-dev libmimalloc-dev
  python3
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
