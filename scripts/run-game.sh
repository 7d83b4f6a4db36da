#!/usr/bin/env bash
# Sets up, builds and runs the game headless. Extra arguments go to the game, e.g. --frames 600.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build" -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
if [ $# -eq 0 ]; then
  set -- --headless --until-boot
fi
exec "$root/build/src/quarnvane" "$@"
