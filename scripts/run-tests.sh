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

if [ "${QV_SKIP_SANITIZERS:-0}" != "1" ]; then
  "$root/scripts/setup.sh" "$root/build-sanitize" -DQV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQV_BUILD_TESTS=ON -DQV_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
fi
