#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite, then again built with AddressSanitizer and
# UndefinedBehaviorSanitizer (skip that second pass with QV_SKIP_SANITIZERS=1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/setup.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

if [ "${QV_SKIP_SANITIZERS:-0}" != "1" ]; then
  "$root/scripts/setup.sh" "$root/build-sanitize" -DQV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQV_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
fi
