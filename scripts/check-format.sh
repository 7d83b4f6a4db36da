#!/usr/bin/env bash
# Fails when a C++ file of the repository differs from what clang-format (Debian's, with the
# repository's .clang-format) makes of it, and names the files.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(git ls-files '*.h' '*.cpp')
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf '  %s\n' "${bad[@]}"
  echo "these files differ from .clang-format: run clang-format -i on them"
  exit 1
fi
echo "formatting checked (${#files[@]} files)"
