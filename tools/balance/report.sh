#!/usr/bin/env bash
# Builds the game and writes docs/BALANCE.md: the simulator's figures for
# every dungeon stage, the daily dungeons and the first tower blocks, each
# class with its Auto deck, both policies, from a fresh save. Arguments go to
# kg_balance (--runs N, default 1000; --seed S, default 1; --out FILE).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
"$top/tools/setup.sh" "$top/build"
cd "$top"
exec "$top/build/tools/balance/kg_balance" "$@"
