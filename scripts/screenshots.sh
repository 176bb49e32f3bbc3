#!/usr/bin/env bash
# Remakes the pictures in docs/ with the real game: the play-through test of
# each edition saves the screens it passes (QOR_SCREENSHOT_DIR), and the title,
# a level of each edition, the finish panel and the shop are kept.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/asan
cmake --build "$build" -j 4 --target game_app_PlayThrough_display_test

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy QOR_MESSAGE_BOX=print LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true
QOR_SCREENSHOT_DIR="$shots" "$build/tests/game_app_PlayThrough_display_test"

mkdir -p docs
cp "$shots/pair_title.png" docs/title.png
for edition in pair chain bowling; do
  cp "$shots/${edition}_level.png" "docs/level_${edition}.png"
done
cp "$shots/pair_finish.png" docs/finish.png
cp "$shots/pair_shop.png" docs/shop.png
ls -l docs/*.png
