#!/usr/bin/env bash
# Builds the game and its benchmarks optimised with a profile of real races: BUILD_DIR is first
# built to record where a headless race spends its time, the whole-race benchmark runs at both step
# lengths, and BUILD_DIR is built again with that profile. This is the build the speed goals are
# measured on. Usage: scripts/build-profiled.sh BUILD_DIR [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:?usage: build-profiled.sh BUILD_DIR [cmake args...]}")"
shift
profile="$build/profile"
# The profile names the sources and objects as the compiler saw them: no compiler cache in between
# (a later -D wins over the one setup.sh adds).
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER= -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=ON
        "-DQV_PROFILE_DIR=$profile")

bash "$root/scripts/setup.sh" "$build" "${common[@]}" -DQV_PROFILE=generate "$@"
rm -rf "$profile"
"$build/bench/race_bench" --benchmark_filter=BM_WholeRace >/dev/null
bash "$root/scripts/setup.sh" "$build" "${common[@]}" -DQV_PROFILE=use "$@"
