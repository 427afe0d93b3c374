#!/bin/bash
# Builds the optimised configuration and boots the handset on the host over
# its board directory (default var/board, made with factory defaults).
#
#   tools/run.sh [--once] [handset options]
#
# It builds nandtool (tools/nandtool: the phone's flash image, its volumes
# exported for outside tools) with the program, beside it in the build
# directory. `--help` prints the program's usage, then this script's own
# option.
#
# The phone powers back up after a reset, as the phone does: while the
# handset program ends with exit code 3 (a reset: run again for the next
# boot), the script runs it again, until a power-off, a fault or a usage
# error, and ends with that run's exit code. So a fresh board gets its
# factory download and first boot (the factory path, which resets) and
# then boots normally, in one command. `--once` stops at the first reset
# (exit code 3), to look at the board as the reset left it. Ten resets in
# a row without a normal boot stop the script with a message (exit code 1).
# The options that act once go to the first run only (--factory-download,
# --time: the clock goes on by itself); --fatal-after and --input go to
# each run until one had a normal boot (the fault and the script are meant
# for a booted phone); the others go to every run. Whether a boot was a
# normal one the program writes into the board's power record, power.txt.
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
# walk and the program's runs (a process start is dear).
#
# A relative path of --board, --input or --screenshot counts from the
# folder the script is called from; without --board the board is the
# checkout's var/board.
#
# HANDSET_BUILD_DIR names another build directory of the optimised
# configuration (the boot benchmark runs the script over its own build).
# HANDSET_PROGRAM names a handset program to run as it is, with no package
# check and no build (the program's tests run the script over the program
# they test).
set -euo pipefail
# A relative path given with --board, --input or --screenshot is the
# caller's: it is made absolute before the script moves to the checkout.
caller=$PWD
case $0 in
  */*) cd "${0%/*}/.." ;;
  *) cd .. ;;
esac

once=0
args=()
path_value=0  # the next argument is the value of a path option
for a in "$@"; do
  if ((path_value)); then
    [ -n "$a" ] && [ "${a#/}" = "$a" ] && a=$caller/$a
    path_value=0
  else
    case $a in
      --board | --input | --screenshot) path_value=1 ;;
      --board=?* | --input=?* | --screenshot=?*)
        v=${a#*=}
        [ "${v#/}" = "$v" ] && a=${a%%=*}=$caller/$v
        ;;
    esac
  fi
  if [ "$a" = --once ]; then once=1; else args+=("$a"); fi
done
# --help, where it is an option and not an option's value.
help=0
for ((i = 0; i < ${#args[@]}; ++i)); do
  case ${args[i]} in
    --help | -h) help=1 ;;
    --board | --seconds | --debug-level | --fatal-after | --time | --screenshot | --input | --scale | --blog-gateway)
      ((i += 1)) ;;
  esac
done

program=${HANDSET_PROGRAM:-}
if [ -z "$program" ]; then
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
    # The main job needs none of the tests (nor their packages).
    if ! cmake --preset release -B "$build" -DHANDSET_TESTS=OFF >"$log" 2>&1; then
      cat "$log" >&2
      echo "run: configuring $build failed" >&2
      exit 1
    fi
  fi
  program=$build/host/handset/handset
  built_stamp=$build/.run-built
  if [ ! -f "$built_stamp" ] || [ ! -x "$program" ] ||
    [ ! -x "$build/tools/nandtool/nandtool" ] ||
    [ -n "$(find CMakeLists.txt CMakePresets.json cmake data host src tools \
      -newer "$built_stamp" -print -quit 2>&1 || echo changed)" ]; then
    echo "run: building the handset program and nandtool ($build) ..."
    # The stamp is taken before the build, so a file changed while it runs
    # counts as newer next time.
    touch "$built_stamp.next"
    if ! cmake --build "$build" -j "$(nproc)" --target handset nandtool >"$log" 2>&1; then
      cat "$log" >&2
      echo "run: the build failed" >&2
      exit 1
    fi
    mv "$built_stamp.next" "$built_stamp"
  fi
fi

if ((help)); then
  rc=0
  "$program" "${args[@]}" || rc=$?
  ((rc == 0)) && echo "  --once              (tools/run.sh) stop at the first reset (exit code 3) instead of
                      powering the phone up again"
  exit "$rc"
fi

# --once: the program's own end is the script's.
((once)) && exec "$program" "${args[@]}"

# The board the runs use (the last --board given, as the program takes it)
# and the options of the runs after the first.
board=var/board
again=()      # every run after the first
untilboot=()  # besides, the runs until one had a normal boot
i=0
while ((i < ${#args[@]})); do
  a=${args[i]}
  case $a in
    --board=*) board=${a#--board=} ;;
    --board) ((i + 1 < ${#args[@]})) && board=${args[i + 1]} ;;
  esac
  case $a in
    --factory-download | --time=*) ;;
    --time) ((i += 1)) ;;
    --fatal-after=* | --input=*) untilboot+=("$a") ;;
    --fatal-after | --input)
      untilboot+=("$a")
      ((i + 1 < ${#args[@]})) && untilboot+=("${args[i + 1]}")
      ((i += 1))
      ;;
    --board | --seconds | --debug-level | --screenshot)
      again+=("$a")
      ((i + 1 < ${#args[@]})) && again+=("${args[i + 1]}")
      ((i += 1))
      ;;
    *) again+=("$a") ;;
  esac
  ((i += 1))
done

resets=0
booted=0
run=("${args[@]}")
while :; do
  rc=0
  "$program" "${run[@]}" || rc=$?
  ((rc == 3)) || exit "$rc"
  # A reset: was the boot a normal one? (the power record's third line)
  normal=0
  if [ -r "$board/power.txt" ]; then
    { read -r _ && read -r _ && read -r line; } <"$board/power.txt" || line=
    [ "$line" = "normal boot: yes" ] && normal=1
  fi
  if ((normal)); then
    booted=1
    resets=0
  else
    ((resets += 1))
    if ((resets >= 10)); then
      echo "run: the phone reset $resets times in a row without a normal boot; stopped (the board is left as the last reset left it)" >&2
      exit 1
    fi
  fi
  echo "run: the phone reset; powering it up again"
  if ((booted)); then
    run=("${again[@]}")
  else
    run=("${again[@]}" "${untilboot[@]}")
  fi
done
