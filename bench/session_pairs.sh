#!/usr/bin/env bash
# The session's peak memory of the game beside the desktop's solitaire game's,
# in interleaved pairs (game, desktop game, game, ...), so both sides see the
# same machine and load: the session_memory program (bench/session_memory.cpp)
# then bench/peer_session_memory.sh, PAIRS times. Prints each pair's peaks with the
# one-minute load average, then the medians.
#
#   bench/session_pairs.sh [PAIRS] [GAME_BINARY] [ROUNDS]
#
# PAIRS defaults to 5, ROUNDS (each session's rounds) to 3; the session program
# is the one built beside the game (SESSION names another). A session that
# fails ends the script with its status.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pairs=${1:-5}
game=${2:-$here/../build/release-bench/game/solitaire}
rounds=${3:-3}
session=${SESSION:-$here/../build/release-bench/bench/session_memory}
[ -x "$session" ] || { echo "no session program at $session (cmake -DQOR_BENCH=ON)" >&2; exit 2; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT

peak() { grep -Eo 'peak resident memory: [0-9.]+' "$log" | grep -Eo '[0-9.]+$'; }
load() { cut -d' ' -f1 /proc/loadavg; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

games=()
peers=()
loads=()
for pair in $(seq "$pairs"); do
  "$session" --game "$game" "$rounds" >"$log"
  games+=("$(peak)")
  "$here/peer_session_memory.sh" "$rounds" >"$log"
  peers+=("$(peak)")
  loads+=("$(load)")
  printf 'pair %d: game %s MB, desktop game %s MB, load %s\n' "$pair" "${games[-1]}" "${peers[-1]}" "${loads[-1]}"
done
printf 'medians of %d pairs: game %s MB, desktop game %s MB; load %s to %s\n' "$pairs" \
  "$(printf '%s\n' "${games[@]}" | median)" "$(printf '%s\n' "${peers[@]}" | median)" \
  "$(printf '%s\n' "${loads[@]}" | sort -n | head -n 1)" "$(printf '%s\n' "${loads[@]}" | sort -n | tail -n 1)"
