#!/usr/bin/env bash
# Sets up and builds the game with its tests and benchmarks, with AddressSanitizer and
# UndefinedBehaviorSanitizer, checks the formatting, runs the tests, then the game's own checks
# on the same build (boot, quick races, an offscreen picture, a soak, determinism, kills during
# saves). QV_SKIP_SANITIZERS=1 does all of it on the plain optimised build instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
# Sound runs on OpenAL's null driver where the machine has no sound device.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# Offscreen pictures need no display: Mesa compiles shaders afresh instead of caching them in $HOME.
export MESA_SHADER_CACHE_DISABLE=true SDL_VIDEODRIVER=offscreen

if [ "${QV_SKIP_SANITIZERS:-0}" = "1" ]; then
  build="$root/build"
  "$root/scripts/setup.sh" "$build" -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=ON
else
  # -O1 keeps the sanitized whole races quick; line tables name the lines in reports.
  build="$root/build-sanitize"
  "$root/scripts/setup.sh" "$build" -DQV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" \
    -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=ON
fi
# The sanitized build must really be instrumented: its flags must reach every program.
if [ "${QV_SKIP_SANITIZERS:-0}" != "1" ]; then
  "$build/tools/sanitizer_check" || { echo "the sanitized build is not instrumented"; exit 1; }
fi
bash "$root/scripts/check-format.sh"
bash "$root/scripts/check-frame-passes.sh"

# Mesa's software rasterizer keeps allocations to the end of the process in a driver it unloads,
# which the leak checker reports without a name: the tests that open a GL context or a display
# run without the leak check (AddressSanitizer and UBSan still watch them).
gl_tests='^(Gl[A-Za-z]*Test\.|GameApp\.Offscreen|GameApp\.WithoutADisplay)'
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 ctest --test-dir "$build" --output-on-failure -j "$jobs" -E "$gl_tests"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --test-dir "$build" --output-on-failure -j "$jobs" -R "$gl_tests"
# The game runs below are watched for memory errors and undefined behaviour; leaks at exit are the
# tests' business (the offscreen run has Mesa's).
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
game="$build/src/quarnvane"

# The game itself: a headless boot must reach its end. Runs here start at a fixed device time so
# that they repeat.
start_time=2026-01-01T00:00:00Z
save="$(mktemp -d)"
boot_log="$("$game" --headless --until-boot --save-dir "$save" --start-time "$start_time")"
rm -rf "$save"
grep -q "Boot completed. Enjoy! :D" <<<"$boot_log" || { echo "$boot_log"; echo "headless boot did not complete"; exit 1; }
echo "headless boot completed"

# Developer quick races: whole races on two tracks at two physics step lengths, and a practice run.
quick_race() {
  local save expect out
  expect="$1"; shift
  save="$(mktemp -d)"
  out="$("$game" --headless --save-dir "$save" --start-time "$start_time" "$@")" || { echo "$out" | tail -40; echo "quick race $* failed"; exit 1; }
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

# A picture of a race, rendered offscreen; kept in the build folder to look at.
save="$(mktemp -d)"
out="$("$game" --offscreen --quick-race Zone1_NewZealand_01 --autodrive --save-dir "$save" \
  --start-time "$start_time" --screenshot "$build/race.png" --screenshot-frame 600)" || { echo "$out" | tail -20; echo "offscreen race picture failed"; exit 1; }
rm -rf "$save"
[ -s "$build/race.png" ] || { echo "$out" | tail -20; echo "no race picture written"; exit 1; }
echo "race picture written to ${build#"$root"/}/race.png"

# The menus walked offscreen: the game booted from each save-folder fixture, a picture of every
# screen and popup built so far in portrait and on a notched phone, in English, German and Japanese,
# kept in the build folder to look at (skipped with a message where no GL context can be made).
rm -rf "$build/menus"
walk="$("$build/tools/menu_walk" "$build/menus" 2>&1)" || { echo "$walk"; echo "menu walk failed"; exit 1; }
grep -E "^menu_walk: " <<<"$walk" | tail -1

# The real game played offscreen by touches on its real buttons (tools/play_walk), its log and a
# picture of every step kept in the build folder: a first start through consent, the tutorial race
# and its finish to the menus; a veteran through the top bar.
rm -rf "$build/play"
"$build/tools/play_walk" "$build/play" --road new-player || { echo "play walk failed"; exit 1; }
"$build/tools/play_walk" "$build/play" --road veteran || { echo "play walk failed"; exit 1; }

# Soak, short: every shipped track once at the default step, all in parallel; fails when a race does
# not end with its result or prints an order that contradicts the total times.
"$root/tools/soak" --build "$build" --steps 0.02 --seeds 1 --profiles fresh --quiet

# Determinism: the same quick race (scene, step, seed, start time and save folder) run twice prints
# the same output and leaves the same saves.
det="$(mktemp -d)"
for run in 1 2; do
  "$game" --headless --save-dir "$det/save" --quick-race Zone0_Tutorial --autodrive \
    --fixed-step 0.02 --seed 3 --start-time 2026-01-01T00:00:00Z >"$det/out$run.txt" || { tail -20 "$det/out$run.txt"; exit 1; }
  mv "$det/save" "$det/save$run"
done
cmp "$det/out1.txt" "$det/out2.txt" || { diff "$det/out1.txt" "$det/out2.txt" | head -20; echo "two runs of one quick race printed different output"; exit 1; }
diff -r "$det/save1" "$det/save2" || { echo "two runs of one quick race saved different files"; exit 1; }
rm -rf "$det"
echo "a repeated quick race gave the same output"

# A player who wins and quits on the finish screen keeps real counters at the next start.
save="$(mktemp -d)"
"$game" --headless --save-dir "$save" --quick-race Zone1_NewZealand_01 --autodrive >/dev/null
"$game" --headless --save-dir "$save" --until-boot >/dev/null
if grep -Eq '"(totalRacesFinished|totalCardPacksOpened)": 1000' "$save/ProfileData.json"; then
  echo "the restart counted the player as one from before the race counters"; exit 1
fi
rm -rf "$save"

# Headless runs killed while they save: every record stays whole.
"$root/tests/kill/kill_during_saves.sh" "$game"
