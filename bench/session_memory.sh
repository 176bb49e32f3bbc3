#!/usr/bin/env bash
# A few minutes of play on the real game, driven by X input as a player drives
# it, and the game's peak resident memory over the session (VmHWM of
# /proc/<pid>/status, read until the game is asked to end).
#
#   bench/session_memory.sh [GAME_BINARY] [ROUNDS]
#
# GAME_BINARY defaults to build/release-bench/game/solitaire; ROUNDS (default 3)
# is how often the route below is played in the one session. The game runs on
# an X server of its own, in the source tree (beside its Resources/), with a new
# save folder and run-time folder: a new player. With SHOTS=<folder> set, a
# screenshot is taken at each step (bench/grab_screen.py, through Xlib).
#
# The route: the first round leads a new player from the title into the first
# pack's first level, skips the tutorial, wins the level (three pairs; where
# the bonus card leaves special cards, a joker for each), goes on to the next
# level and makes a pair there, then leaves through the pause panel for the
# levels, the packs and the title. Later rounds enter the first level again,
# make a pair, restart it from the pause panel, make the pair again and leave
# the same way. Every round then buys in the shop, looks at the trophies,
# changes the volumes in the options and opens the players.
# Prints the resident and peak memory after each step, then the session's peak.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/release-bench/game/solitaire}
rounds=${2:-3}
[ -x "$game" ] || { echo "no game binary at $game" >&2; exit 2; }

work=$(mktemp -d)
server=
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE  # the X server and the game go with the script

# An X server of its own, on the first free display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")"
unset XAUTHORITY

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
cd "$root"
XDG_DATA_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
  "$game" 2>"$work/game.stderr" &
pid=$!
start=$(date +%s.%N)

memory() {  # "rss peak" in MB
  awk '/^VmRSS:/ {r = $2} /^VmHWM:/ {h = $2} END {printf "%.1f %.1f\n", r / 1024, h / 1024}' "/proc/$pid/status"
}
alive() { kill -0 "$pid" 2>/dev/null; }
step=0
note() {
  alive || { echo "the game ended during: $1" >&2; cat "$work/game.stderr" >&2; exit 1; }
  step=$((step + 1))
  read -r rss peak < <(memory)
  printf '%3d  %6.1f s  rss %6.1f MB  peak %6.1f MB  %s\n' "$step" "$(echo "$(date +%s.%N) - $start" | bc)" \
    "$rss" "$peak" "$1"
  if [ -n "${SHOTS:-}" ]; then
    mkdir -p "$SHOTS"
    /usr/bin/python3 "$root/bench/grab_screen.py" "$SHOTS/$(printf %03d "$step")_${1// /_}.png" || true
  fi
}

# The game's window, then its title text (set when loading has finished).
window=
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the game's window never appeared" >&2; exit 1; }
xdotool mousemove --window "$window" 512 384 key Escape  # the splash goes at the first key
for _ in $(seq 600); do
  [ -n "$(xdotool getwindowname "$window" 2>/dev/null)" ] && break
  sleep 0.1
done
sleep 2  # the title's show effect
note "title"

# A click at a point of the 1024 by 768 frame, then time for the windows' effects.
click() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.25 mousedown 1 sleep 0.1 mouseup 1 sleep 0.9
}
players() { cat "$work"/home/*/*/players.xml 2>/dev/null || true; }
# The first level of the first pack is won when the level after it is open.
first_level_won() {
  players | tr -d '\n\t' | grep -Eq '<pack name="Pack01"[^>]*><level is_open="true"><progress val="[1-9][0-9]*" /></level><level is_open="true"'
}

# Where the screens' controls stand.
title_play="512 403"; title_shop="512 473"; title_trophies="512 543"; title_players="512 614"
title_options="512 684"; mode_easy="512 293"; first_pack="392 290"; first_level="254 320"
screen_back="112 714"; question_yes="392 424"; tutorial_close="842 190"
stock="215 640"; top_card="512 320"; first_slot="340 640"; second_slot="447 640"
middle_left="462 380"; middle_right="562 380"; bottom_left="412 460"; bottom_middle="512 460"
bottom_right="612 460"; joker="48 180"; pause="964 36"; pause_restart="512 344"; pause_levels="512 484"
finish_next="747 564"; shop_buy="682 354"; sound_plus="812 234"; music_minus="550 286"
options_save="257 598"; players_ok="732 584"

deal() { click $stock; sleep 1; }
pair() { click $1 $2; click $3 $4; }
into_first_level() {
  for at in "$title_play" "$mode_easy" "$first_pack" "$first_level"; do click $at; done
  sleep 2  # the cards fly in
}
leave_level() {
  click $pause; click $pause_levels; click $question_yes; sleep 1
  note "levels"
  click $screen_back; note "packs"
  click $screen_back; sleep 1; note "title again"
}

for round in $(seq "$rounds"); do
  into_first_level
  if [ "$round" = 1 ]; then
    click $tutorial_close; click $question_yes
    # The question comes up after the tutorial's panel has gone; a slow build
    # may show it after the first "yes".
    for _ in 1 2 3; do
      players | grep -q 'passed_tutorial="true"' && break
      sleep 2; click $question_yes
    done
    note "round $round first level"
    deal
    pair $top_card $second_slot      # the fives
    pair $middle_right $first_slot   # the fours
    pair $middle_left $bottom_right  # the twos, one a bonus card
    sleep 3
    if ! first_level_won; then
      deal
      for special_slot in "$bottom_left $first_slot" "$bottom_middle $second_slot"; do
        set -- $special_slot
        sleep 3  # the tool buttons take no press while cards fly
        click $joker; click $1 $2; pair $1 $2 $3 $4
      done
    fi
    sleep 3
    first_level_won && note "round $round level won" || note "round $round level NOT won"
    sleep 1.5; click $finish_next; sleep 2
    deal; pair $top_card $second_slot
    note "round $round second level"
  else
    note "round $round first level"
    deal; pair $top_card $second_slot
    click $pause; click $pause_restart; click $question_yes; sleep 2
    deal; pair $top_card $second_slot
    note "round $round first level restarted"
  fi
  leave_level
  click $title_shop; note "shop"
  click $shop_buy; click $screen_back
  click $title_trophies; note "trophies"
  click $screen_back
  click $title_options; click $sound_plus; click $sound_plus; click $music_minus; note "options"
  click $options_save
  click $title_players; note "players"
  click $players_ok; sleep 1
done

read -r rss peak < <(memory)
seconds=$(echo "$(date +%s.%N) - $start" | bc)
money=$(players | tr -d '\n\t' | grep -Eo '<key>player_money</key><integer>-?[0-9]+' | grep -Eo -- '-?[0-9]+$' || true)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
printf 'session: %.0f s, %s rounds; money saved %s; exit status %s\n' "$seconds" "$rounds" "${money:-?}" "$status"
printf 'peak resident memory: %.1f MB (resident at the end %.1f MB)\n' "$peak" "$rss"
if [ -s "$work/game.stderr" ]; then
  echo "the game's standard error:" >&2
  cat "$work/game.stderr" >&2
fi
[ "$status" = 0 ]
