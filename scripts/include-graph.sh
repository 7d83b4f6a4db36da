#!/usr/bin/env bash
# Prints the includes between the top-level folders of src/ (from -> to: count) and the pairs of
# folders that include each other both ways. The sub-folders of ui/ count as folders of their own:
# each is a layer, and they lie far apart. Usage: scripts/include-graph.sh [--pairs]
set -euo pipefail
src="$(cd "$(dirname "$0")/../src" && pwd)"
cd "$src"
edges="$(grep -rEo --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' . |
  sed -E 's|^\./(ui/[^/]+\|[^/]+)/[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">]|\1 \2|' |
  while read -r from header; do
    top="${header%%/*}"
    [ "$top" = ui ] && top="$(cut -d/ -f1-2 <<<"$header")"
    if [ "$top" != "$header" ] && [ -d "$top" ] && [ "$top" != "$from" ]; then echo "$from $top"; fi
  done | sort | uniq -c | awk '{print $2, $3, $1}')"
if [ "${1:-}" != "--pairs" ]; then
  echo "$edges" | awk '{printf "%-14s -> %-14s %d\n", $1, $2, $3}'
fi
pairs="$(echo "$edges" | awk '{seen[$1" "$2]=1} END {for (e in seen) {split(e, p, " "); if (p[1] < p[2] && ((p[2]" "p[1]) in seen)) print p[1] " <-> " p[2]}}' | sort)"
echo "folders that include each other both ways: $(grep -c . <<<"$pairs" || true)"
[ -n "$pairs" ] && echo "$pairs" | sed 's/^/  /'
exit 0
