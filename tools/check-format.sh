#!/usr/bin/env bash
# Checks that every C++ source of the tree is formatted as .clang-format says;
# names each file that is not (fix it with clang-format -i FILE). Exit 1 then.
# Usage: tools/check-format.sh [TOP]
set -uo pipefail
top="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$top" || exit 2
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is not installed (tools/setup.sh installs it)"
  exit 1
fi
dirs=()
for d in engine app db cards gear battle world quests town shop tutorial ads tests tools/bench tools/layercheck tools/resgen/src; do
  [ -d "$d" ] && dirs+=("$d")
done
# clang-format reports "FILE:LINE:COL: error: code should be clang-formatted".
bad="$(find "${dirs[@]}" \( -name '*.cpp' -o -name '*.h' \) -type f -print0 |
  xargs -0 -n 40 -P 4 clang-format --dry-run -Werror 2>&1 |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)"
if [ -n "$bad" ]; then
  while IFS= read -r file; do echo "check-format: $file is not formatted (clang-format -i $file)"; done <<<"$bad"
  echo "check-format: $(wc -l <<<"$bad") file(s) not formatted"
  exit 1
fi
echo "check-format: every source is formatted"
