#!/usr/bin/env bash
# Makes every generated file of the data tree (images, bitmap fonts, sounds, the level packs Pack03 to
# Pack06 and their table of win rates), checks the tree and prints the loudness of every sound.
# Runs with Debian's python (python3-pil), sox and oggenc; the output is the same on every run.
set -euo pipefail
cd "$(dirname "$0")"
py=/usr/bin/python3
$py make_cards.py
$py make_gui.py
$py make_trophies.py
$py make_backgrounds.py
$py make_fonts.py
$py make_sounds.py
$py make_levels.py
$py check_data.py
$py loudness.py ../../Resources/data/share/sound/*.ogg ../../Resources/data/share/music/*.ogg
