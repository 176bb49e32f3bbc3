#!/usr/bin/env bash
# The desktop's solitaire game (`sol`, Debian's aisleriot, when installed) over
# a few minutes of play, driven by X input, and its peak resident memory over
# the session (VmHWM of /proc/<pid>/status, read just before it is asked to
# end): the figure the game's session (bench/session_memory.cpp) is set against.
#
#   bench/peer_session_memory.sh [ROUNDS]
#
# It runs on an X server of its own, with new home, settings and cache folders.
# Each round deals from the stock, asks for a hint and closes it, undoes three
# moves, starts a new game, opens the game chooser and closes it, and opens the
# statistics and closes them. A deal or a new game that leaves the table as it
# was, or a dialog that does not show, ends the script with a message and
# status 1. Prints the resident and peak memory after each step, then the
# session's peak.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
peer=
for candidate in /usr/games/sol /usr/bin/sol; do [ -x "$candidate" ] && peer=$candidate && break; done
[ -n "$peer" ] || { echo "no desktop solitaire game (sol) installed" >&2; exit 2; }
name=peer_session_memory
. "$root/bench/x_session.sh"

# True when more than three tenths of a grab are not black.
covered() {
  "$python" - "$1" <<'EOF'
import sys
from PIL import Image
grey = Image.open(sys.argv[1]).convert("L")
lit = grey.point(lambda v: 255 if v > 16 else 0).histogram()[255]
sys.exit(0 if lit > 0.3 * grey.width * grey.height else 1)
EOF
}

start_x
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run" "$peer" 2>"$work/stderr" &
pid=$!
start=$(date +%s.%N)

# Waits (at most about ten seconds) until the screen differs from the grab
# "$1" by more than the share "$2"; the screen it saw is then in after.png.
changed() {
  for _ in $(seq 20); do
    sleep 0.5
    grab "$work/after.png" && above "$(differs "$work/after.png" "$1")" "$2" && return 0
  done
  return 1
}
keys() { xdotool key --delay 300 "$@"; }

wait_window
# The window is drawn once its table covers much of the screen and two grabs
# half a second apart are the same.
drawn=
for _ in $(seq 40); do
  sleep 0.5
  grab "$work/a.png" || continue
  covered "$work/a.png" || continue
  sleep 0.5
  grab "$work/b.png" && ! above "$(differs "$work/a.png" "$work/b.png")" 0 && drawn=1 && break
done
[ -n "$drawn" ] || fail "the first game was never dealt"
note "first game dealt"

for round in $(seq "$rounds"); do
  grab "$work/table.png"
  keys ctrl+d ctrl+d ctrl+d
  changed "$work/table.png" 0.005 || fail "dealing from the stock changed nothing"
  note "round $round dealt"
  grab "$work/dealt.png"
  keys ctrl+h
  changed "$work/dealt.png" 0.005 || fail "no hint showed"
  cp "$work/after.png" "$work/hint.png"
  keys Return
  changed "$work/hint.png" 0.005 || fail "the hint stayed"
  keys ctrl+z ctrl+z ctrl+z
  note "round $round hint, undo"
  grab "$work/table.png"
  keys ctrl+n
  changed "$work/table.png" 0.02 || fail "no new game was dealt"
  note "round $round new game"
  grab "$work/table.png"
  keys ctrl+o
  changed "$work/table.png" 0.02 || fail "the game chooser did not open"
  note "round $round game chooser"
  cp "$work/after.png" "$work/dialog.png"
  keys Escape
  changed "$work/dialog.png" 0.02 || fail "the game chooser stayed"
  grab "$work/table.png"
  xdotool mousemove --window "$window" 26 12 click 1 sleep 0.5 mousemove --window "$window" 60 87 click 1  # Game, Statistics
  changed "$work/table.png" 0.02 || fail "the statistics did not open"
  note "round $round statistics"
  cp "$work/after.png" "$work/dialog.png"
  keys Escape
  changed "$work/dialog.png" 0.02 || fail "the statistics stayed"
done

read -r rss peak < <(memory)
seconds=$(echo "$(date +%s.%N) - $start" | bc)
kill -TERM "$pid"
wait "$pid" || true
pid=
printf 'session: %.0f s, %s rounds\n' "$seconds" "$rounds"
printf 'peak resident memory: %.1f MB (resident at the end %.1f MB)\n' "$peak" "$rss"
