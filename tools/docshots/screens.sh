#!/usr/bin/env bash
# Renders the README's pictures of the game with the game itself: each one a
# headless run from a fresh save, opened on a place, played by a short script
# and photographed. Usage: tools/docshots/screens.sh [BUILD_DIR] (default build/).
# Writes docs/screens/*.png at half the design size.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$top/build}"
game="$build/kestrelgate"
out="$top/docs/screens"
scripts="$top/tools/docshots"
[ -x "$game" ] || { echo "screens: build the game first (./test or ./run)" >&2; exit 2; }
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shoot() {  # name place script
  local name="$1" place="$2" script="$3"
  # A first launch makes the save (and, as a new player's, clears the tutorial
  # flags); the picture is taken on the second, as a player who knows the game.
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$game" --headless --data-dir "$work/$name" --seed 7 \
    --clock "2026-12-22 12:00:00" --seconds 3 >"$work/$name-first.log" 2>&1
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy "$game" --headless --data-dir "$work/$name" --seed 7 \
    --clock "2026-12-22 12:00:00" --setting GAME_TUTORIAL=true --setting MAIN_TUTORIAL=true --setting FIRST_GIFT=true \
    --setting INIT_DB=false --frame-size 540x960 --open "$place" --script "$scripts/$script" --screenshot "$out/$name.png" \
    >"$work/$name.log" 2>&1 || { echo "screens: $name failed, see its log:" >&2; tail -5 "$work/$name.log" >&2; exit 1; }
  echo "screens: docs/screens/$name.png"
}

shoot town town town.txt
shoot deck town:deck deck.txt
shoot map town:deck map.txt
shoot battle town:deck battle.txt
shoot quest town:quest quest.txt
shoot battle_help town battle_help.txt
shoot card_help town card_help.txt
shoot pack_list town:shop pack.txt
