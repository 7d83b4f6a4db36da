#!/usr/bin/env bash
# Kills a headless quick race with SIGKILL at random moments, ten times over one save folder, while
# it boots, races and saves its records. After every kill each record must be a whole file (the old
# or the new one), and the next start, which loads them as the game does, must find every record
# readable and leave no temporary file behind.
# Usage: tests/kill/kill_during_saves.sh [path/to/quarnvane] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
game="${1:-$root/build/src/quarnvane}"
runs="${2:-10}"
save="$(mktemp -d)"
log="$(mktemp)"
trap 'rm -rf "$save" "$log"' EXIT

fail() { echo "kill test: $*"; tail -30 "$log"; exit 1; }

# Each record is one JSON object, written whole: it starts with '{' and its last non-blank is '}'.
check_whole() {
  local f
  for f in "$save"/*.json; do
    [ -e "$f" ] || continue
    [ "$(head -c1 "$f")" = "{" ] || fail "$(basename "$f") does not start as a record"
    [ "$(tr -d ' \n\r\t' <"$f" | tail -c1)" = "}" ] || fail "$(basename "$f") is cut short"
  done
}

# Starts the game on the folder (boot only) and checks that it found every record readable.
check_next_start() {
  "$game" --headless --until-boot --save-dir "$save" >"$log" 2>&1 || fail "the next start failed"
  grep -q "Boot completed" "$log" || fail "the next start did not complete its boot"
  if grep -Eq "Could not read|Kept a copy|keeps its default|is unreadable" "$log"; then
    fail "a record was found damaged after a kill"
  fi
  if find "$save" -name '.*.tmp' | grep -q .; then fail "temporary files left after the next start"; fi
  if find "$save" -name '*.corrupt*' | grep -q .; then fail "a record was kept aside as corrupt"; fi
}

race=(--headless --quick-race Zone1_NewZealand_01 --autodrive --save-dir "$save")
# One whole run first: its records are the "old" files, and its length bounds the kill moments.
start=$(date +%s%N)
"$game" "${race[@]}" >"$log" 2>&1 || fail "the first run failed"
tenths=$(( ($(date +%s%N) - start) / 100000000 + 1 ))
check_whole

RANDOM=$$
for ((i = 1; i <= runs; i++)); do
  "$game" "${race[@]}" >"$log" 2>&1 &
  pid=$!
  # Any moment of the run: the boot saves at once, the race saves at its end.
  at=$((RANDOM % tenths))
  sleep "$((at / 10)).$((at % 10))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  check_whole
  check_next_start
  echo "kill $i at $((at / 10)).$((at % 10)) s: records whole, next start clean"
done
echo "kill test: $runs kills, every record whole"
