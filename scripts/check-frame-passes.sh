#!/usr/bin/env bash
# Fails when game or engine code calls a base class's FixedUpdate, Update, LateUpdate or OnGUI
# that the base does not override itself: the call would land in the engine's empty version,
# which marks the pass as empty for the component, and the frame loop would skip the caller's
# own override from then on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bad=0
while IFS= read -r hit; do
  file="${hit%%:*}"
  call="$(grep -oE '\b[A-Za-z_][A-Za-z_0-9]*::(FixedUpdate|Update|LateUpdate|OnGUI)\(\)' <<<"${hit#*:*:}" | head -1)"
  base="${call%%::*}"
  pass="${call#*::}"
  pass="${pass%()}"
  header="$(grep -rlE "^(class|struct) ${base}\b[^;]*$" src --include='*.h' | head -1 || true)"
  if [ -z "$header" ] || ! grep -qE "void ${pass}\(\) (override|final)" "$header"; then
    echo "  ${hit%%:*}:$(cut -d: -f2 <<<"$hit"): ${call} does not reach an override of ${base} (${header:-no header found})"
    bad=1
  fi
done < <(grep -rnE '\b[A-Za-z_][A-Za-z_0-9]*::(FixedUpdate|Update|LateUpdate|OnGUI)\(\);' src --include='*.cpp' --include='*.h' |
  grep -vE '\bvoid [A-Za-z_][A-Za-z_0-9:]*::(FixedUpdate|Update|LateUpdate|OnGUI)\(\)' || true)
if [ "$bad" = 1 ]; then
  echo "a frame pass that calls its base must have a base that overrides it (see engine/core/Component.h)"
  exit 1
fi
echo "frame passes checked"
