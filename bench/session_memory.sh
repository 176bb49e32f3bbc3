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
# screenshot is taken at each step.
#
# The route: the first round leads a new player from the title into the first
# pack's first level, skips the tutorial and wins the level, goes on to the next
# level from the finish panel and makes a pair there, then leaves through the
# pause panel for the levels, the packs and the title. Later rounds enter the
# first level again, make a pair, restart it from the pause panel, make a pair
# again and leave the same way. Every round then buys in the shop, looks at the
# trophies, changes the volumes in the options and opens the players.
#
# The cards are clicked where the shipped level file puts them, the stock and
# the slots where the gameplay settings put them, the screens' controls where
# tests/game/controls_test.cpp says they stand. The first level played by a
# new player deals the same cards in every run (its generators start from
# fixed states), so its winning play is known; a bonus card may also clear the special cards
# early, and the play stops there. Elsewhere a pair is found by trying the free
# cards against the slots and each other. A step that does not happen (a card
# not removed, no finish panel, the next level not reached, the title not back)
# ends the script with a message and status 1.
#
# Prints the resident and peak memory after each step, then the session's peak.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/release-bench/game/solitaire}
rounds=${2:-3}
[ -x "$game" ] || { echo "no game binary at $game" >&2; exit 2; }
name=session_memory
. "$root/bench/x_session.sh"

# --- Where things stand ------------------------------------------------------

# A control, "x y": where tests/game/controls_test.cpp saw it on the screen
# (that test checks each place against the control's window file).
control() {
  local line
  line=$(grep -E "Named\{\"${1#k}\", \{[0-9]+, [0-9]+\}," "$root/tests/game/controls_test.cpp") ||
    fail "no control ${1#k} in tests/game/controls_test.cpp"
  echo "$line" | sed -E 's/.*\{([0-9]+), ([0-9]+)\}.*/\1 \2/'
}
title_play=$(control kTitlePlay); title_shop=$(control kTitleShop); title_trophies=$(control kTitleTrophies)
title_players=$(control kTitlePlayers); title_options=$(control kTitleOptions); mode_easy=$(control kModeEasy)
first_pack=$(control kFirstPack); first_level=$(control kFirstLevel); screen_back=$(control kScreenBack)
question_yes=$(control kQuestionYes); tutorial_close=$(control kTutorialClose); pause=$(control kPause)
pause_restart=$(control kPauseRestart); pause_levels=$(control kPauseLevels); finish_next=$(control kFinishNext)
shop_buy=$(control kShopSecondItemBuy); sound_plus=$(control kSoundPlus); music_minus=$(control kMusicMinus)
options_save=$(control kOptionsSave); players_ok=$(control kPlayersOk)

# The stock and the two slots of a new player: a row centred on the deck row's
# "pos", the stock "offset_slots" plus a slot's step left of the first slot.
read -r stock first_slot second_slot < <("$python" - "$root/Resources/data/share/main/other/gameplay_settings.xml" <<'EOF'
import sys, xml.etree.ElementTree as ET
row = next(ET.parse(sys.argv[1]).iter("property"))
x, y = (float(v) for v in row.get("pos").split()[:2])
gap = float(row.get("offset_slots").split()[0])
step = float(row.get("offset_between_slots").split()[0])
slot0 = x + gap / 2
print(f"{int(slot0 - gap - step)},{int(y)} {int(slot0)},{int(y)} {int(slot0 + step)},{int(y)}")
EOF
)
[ -n "$second_slot" ] || fail "the gameplay settings name no deck row"
stock=${stock/,/ }; first_slot=${first_slot/,/ }; second_slot=${second_slot/,/ }

# The cards of a level file: one line "id x y over..." each (the ids of the
# cards lying over it).
level_cards() {
  "$python" - "$root/Resources/$1" <<'EOF'
import sys, xml.etree.ElementTree as ET
for card in ET.parse(sys.argv[1]).getroot().iter("card"):
    over = " ".join(o.text.strip() for o in card.findall("over"))
    print(card.get("id"), int(float(card.get("x"))), int(float(card.get("y"))), over)
EOF
}
shuffle_price=$(grep -Eo 'name="player_shuffle_amount" price="[0-9]+"' \
  "$root/Resources/data/share/main/other/shop_items.xml" | grep -Eo '[0-9]+"$' | tr -d '"') ||
  fail "the shop sells no reshuffle"
first_level_file=Pack01/level01.xml
second_level_file=Pack01/level02.xml

# --- The game ----------------------------------------------------------------

start_x

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
cd "$root"
XDG_DATA_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
  "$game" 2>"$work/stderr" &
pid=$!
start=$(date +%s.%N)

# The game's window, then its title text (set when loading has finished).
wait_window
xdotool mousemove --window "$window" 512 384 key Escape  # the splash goes at the first key
for _ in $(seq 600); do
  [ -n "$(xdotool getwindowname "$window" 2>/dev/null)" ] && break
  sleep 0.1
done
[ -n "$(xdotool getwindowname "$window" 2>/dev/null)" ] || fail "loading never ended"
sleep 2  # the title's show effect
note "title"
grab "$work/title.png" || fail "the screen cannot be grabbed"

# A click at a point of the 1024 by 768 frame, then time for the windows' effects.
click() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.25 mousedown 1 sleep 0.1 mouseup 1 sleep 0.9
}
# A quick one, for presses that start no effect (a card chosen, a pair tried).
tap() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.1 mousedown 1 sleep 0.05 mouseup 1 sleep 0.25
}
players() { cat "$work"/home/*/*/players.xml 2>/dev/null || true; }
# The money the players file keeps; every scored removal saves it.
money() {
  players | tr -d '\n\t' | grep -Eo '<key>player_money</key><integer>-?[0-9]+' | grep -Eo -- '-?[0-9]+$' || echo 0
}
# The first level of the first pack is won when its score is saved.
first_level_won() {
  players | tr -d '\n\t' | grep -Eq '<pack name="Pack01"[^>]*><level is_open="true"><progress val="[1-9][0-9]*" />'
}
# Waits (at most about ten seconds) until the title is on the screen again.
title_back() {
  for _ in $(seq 20); do
    grab "$work/now.png" && ! above "$(differs "$work/now.png" "$work/title.png")" 0.1 && return 0
    sleep 0.5
  done
  fail "the title did not come back after: $1"
}

# --- Playing a level ---------------------------------------------------------

declare -A card_at card_over removed
load_level() {
  card_at=(); card_over=(); removed=()
  local id x y over
  while read -r id x y over; do
    card_at[$id]="$x $y"
    card_over[$id]="$over"
  done < <(level_cards "$1")
  [ "${#card_at[@]}" -gt 0 ] || fail "no cards in $1"
}
# The board's cards with nothing left over them.
free_cards() {
  local id o free
  for id in $(printf '%s\n' "${!card_at[@]}" | sort -n); do
    [ -n "${removed[$id]:-}" ] && continue
    free=1
    for o in ${card_over[$id]}; do [ -z "${removed[$o]:-}" ] && free=; done
    [ -n "$free" ] && echo "$id"
  done
}
deal() { click $stock; sleep 0.8; }
# Clicks a card and then the place "x y"; true when a pair was taken off (the
# money grew). The cards fly off before the board takes the next press.
try_pair() {
  local before
  before=$(money)
  tap ${card_at[$1]}
  tap $2 $3
  [ "$(money)" -gt "$before" ] || { sleep 0.3; [ "$(money)" -gt "$before" ]; } || return 1
  removed[$1]=1
  sleep 1.5
}
# A pair the rules take, at the card's place "card place..."; the play stops
# once the level is won.
pair() {
  first_level_won && return 0
  try_pair "$1" ${2//,/ } || fail "card $1 was not taken off with ${2//,/ } ($3)"
  [ -n "${4:-}" ] && removed[$4]=1
  return 0
}
# Finds a pair by trying each free card against the slots, then against the
# other free cards; deals when none is found, up to three times.
any_pair() {
  local c d
  for _ in 1 2 3; do
    deal
    for c in $(free_cards); do
      try_pair "$c" $first_slot && return 0
      try_pair "$c" $second_slot && return 0
    done
    for c in $(free_cards); do
      for d in $(free_cards); do
        [ "$d" -gt "$c" ] || continue
        try_pair "$c" ${card_at[$d]} && { removed[$d]=1; return 0; }
      done
    done
  done
  fail "no pair could be taken off in $1"
}
into_first_level() {
  for at in "$title_play" "$mode_easy" "$first_pack" "$first_level"; do click $at; done
  sleep 2  # the cards fly in
  load_level "$first_level_file"
}
leave_level() {
  click $pause; click $pause_levels; click $question_yes; sleep 1
  note "levels"
  click $screen_back; note "packs"
  click $screen_back; sleep 1
  title_back "leaving the level"
  note "title again"
}

# The first level's winning play, as a new player is dealt it: the slots'
# cards, one deal after another, are 5 2, Q K, 7 7, K 6, 8 2, 7 3, 9 5, 3 5,
# J 3, 8 3, Q A, 4 4, 10 7, 8 9, A Q, 9 Q, K J; the upper row holds 2 7 9 J 6 8
# (cards 5 to 10), the lower row A A J K 4 (cards 0 to 4).
win_first_level() {
  local s1=${first_slot/ /,} s2=${second_slot/ /,}
  deal; pair 5 "$s2" "the twos"
  deal; deal; pair 6 "$s1" "the sevens"
  deal; pair 9 "$s2" "the sixes"
  deal; pair 10 "$s1" "the eights"
  deal; deal; pair 7 "$s1" "the nines"
  deal; deal; pair 8 "$s1" "the jacks"
  first_level_won || pair 0 "${card_at[1]/ /,}" "the aces" 1
  first_level_won || { deal; deal; deal; }
  pair 4 "$s1" "the fours"
  first_level_won || { deal; deal; deal; deal; deal; }
  pair 3 "$s1" "the kings"
  pair 2 "$s2" "the jacks"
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
    players | grep -q 'passed_tutorial="true"' || fail "the tutorial was not skipped"
    note "round $round first level"
    grab "$work/level.png"
    win_first_level
    first_level_won || fail "the first level was not won"
    # The score banner, then the finish panel comes down and stays.
    panel=
    for _ in $(seq 30); do
      sleep 0.5
      grab "$work/panel.png" || continue
      above "$(differs "$work/panel.png" "$work/level.png" 272 134 752 634)" 0.5 || continue
      sleep 1; grab "$work/panel2.png"
      above "$(differs "$work/panel.png" "$work/panel2.png" 272 134 752 634)" 0.02 && continue
      panel=1; break
    done
    [ -n "$panel" ] || fail "no finish panel after the first level was won"
    note "round $round level won"
    click $finish_next; sleep 2
    grab "$work/next.png"
    above "$(differs "$work/next.png" "$work/panel2.png" 272 134 752 634)" 0.3 || fail "the finish panel stayed"
    # The head-up display names the level: it changed with it.
    above "$(differs "$work/next.png" "$work/level.png" 0 0 120 36)" 0.005 || fail "the next level was not reached"
    load_level "$second_level_file"
    any_pair "the second level"
    note "round $round second level"
  else
    note "round $round first level"
    any_pair "the first level"
    click $pause; click $pause_restart; click $question_yes; sleep 2
    load_level "$first_level_file"
    any_pair "the restarted first level"
    note "round $round first level restarted"
  fi
  leave_level
  click $title_shop; note "shop"
  before=$(money)
  click $shop_buy
  # The second item (a reshuffle) is bought whenever the money suffices.
  [ "$before" -lt "$shuffle_price" ] || [ "$(money)" -lt "$before" ] || fail "nothing was bought in the shop"
  click $screen_back
  click $title_trophies; note "trophies"
  click $screen_back
  click $title_options; click $sound_plus; click $sound_plus; click $music_minus; note "options"
  click $options_save
  click $title_players; note "players"
  click $players_ok; sleep 1
  title_back "the players"
done

read -r rss peak < <(memory)
seconds=$(echo "$(date +%s.%N) - $start" | bc)
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
printf 'session: %.0f s, %s rounds; money saved %s; exit status %s\n' "$seconds" "$rounds" "$(money)" "$status"
printf 'peak resident memory: %.1f MB (resident at the end %.1f MB)\n' "$peak" "$rss"
if [ -s "$work/stderr" ]; then
  echo "the game's standard error:" >&2
  cat "$work/stderr" >&2
fi
[ "$status" = 0 ] || fail "the game ended with status $status"
