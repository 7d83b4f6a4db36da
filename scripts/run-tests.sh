#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, then again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (skip that second pass with QV_SKIP_SANITIZERS=1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/setup.sh" "$root/build" -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The game itself: a headless boot must reach its end.
save="$(mktemp -d)"
boot_log="$("$root/build/src/quarnvane" --headless --until-boot --save-dir "$save")"
rm -rf "$save"
grep -q "Boot completed. Enjoy! :D" <<<"$boot_log" || { echo "$boot_log"; echo "headless boot did not complete"; exit 1; }
echo "headless boot completed"

# Developer quick races: whole races on two tracks at two physics step lengths, and a practice run.
quick_race() {
  local save expect out
  expect="$1"; shift
  save="$(mktemp -d)"
  out="$("$root/build/src/quarnvane" --headless --save-dir "$save" "$@")" || { echo "$out" | tail -40; echo "quick race $* failed"; exit 1; }
  if [ "$expect" = "Reward:" ]; then
    grep -Eq '"numCompletedRaces": [1-9]' "$save/ProfileData.json" || { echo "quick race $*: the saved profile does not show the race"; exit 1; }
  fi
  rm -rf "$save"
  grep -q "$expect" <<<"$out" || { echo "$out" | tail -40; echo "quick race $* did not print '$expect'"; exit 1; }
  sed -n '/^Quick race/,/^Reward/p' <<<"$out"
}
quick_race "Reward:" --quick-race Zone1_NewZealand_01 --autodrive
quick_race "Reward:" --quick-race Zone6_Argentina_02 --autodrive --fixed-step 0.01
quick_race "lap 1:" --quick-race Zone2_Japan_01 --autodrive --practice
echo "quick races completed"

# A player who wins and quits on the finish screen keeps real counters at the next start.
save="$(mktemp -d)"
"$root/build/src/quarnvane" --headless --save-dir "$save" --quick-race Zone1_NewZealand_01 --autodrive >/dev/null
"$root/build/src/quarnvane" --headless --save-dir "$save" --until-boot >/dev/null
if grep -Eq '"(totalRacesFinished|totalCardPacksOpened)": 1000' "$save/ProfileData.json"; then
  echo "the restart counted the player as one from before the race counters"; exit 1
fi
rm -rf "$save"

# Headless runs killed while they save: every record stays whole.
"$root/tests/kill/kill_during_saves.sh" "$root/build/src/quarnvane"

if [ "${QV_SKIP_SANITIZERS:-0}" != "1" ]; then
  "$root/scripts/setup.sh" "$root/build-sanitize" -DQV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
fi
