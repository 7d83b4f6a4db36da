#!/usr/bin/env bash
# Sets up, builds and runs the game. Without arguments: a headless boot. With arguments they go to
# the game, which opens a window where a display exists, e.g. --quick-race Zone1_NewZealand_01.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build" -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF
if [ $# -eq 0 ]; then
  set -- --headless --until-boot
fi
exec "$root/build/src/quarnvane" "$@"
