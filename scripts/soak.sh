#!/usr/bin/env bash
# Plays the game's sanitized binary with random input for a while (argument:
# minutes, default 30), a third of the time in each edition, and prints one
# line: the seeds, the minutes, the actions sent, the crashes and the sanitizer
# reports. Replay a seed with QOR_SOAK_SEED=<seed> and
# --gtest_filter='*<edition>' on build/asan/tests/game_soak_display_test.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-30}"
./scripts/install-deps.sh

build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_SANITIZE=ON -DQOR_BENCH=ON
cmake --build "$build" -j "$(nproc)" --target solitaire game_soak_display_test

export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy
export QOR_MESSAGE_BOX=print
export LP_NUM_THREADS=0
export MESA_SHADER_CACHE_DISABLE=true
export QOR_SOAK_SECONDS=$((minutes * 60 / 3))
log="$build/soak.log"
status=0
"$build/tests/game_soak_display_test" 2>&1 | tee "$log" || status=$?

# The program prints one "soak result:" line per edition.
awk -v minutes="$minutes" -v status="$status" '
  /^soak result:/ {
    line = $0
    sub(/^soak result: /, "", line)
    n = split(line, part, ", ")
    edition = part[1]; sub(/^edition /, "", edition)
    seed = part[2]; sub(/^seed /, "", seed)
    seeds = seeds (seeds ? " " : "") edition "=" seed
    for (i = 3; i <= n; ++i) {
      if (part[i] ~ /^actions /) { sub(/^actions /, "", part[i]); actions += part[i] }
      if (part[i] ~ /^runs /) { sub(/^runs /, "", part[i]); runs += part[i] }
      if (part[i] ~ /^crashes /) { sub(/^crashes /, "", part[i]); crashes += part[i] }
      if (part[i] ~ /^sanitizer reports /) { sub(/^sanitizer reports /, "", part[i]); reports += part[i] }
      if (part[i] ~ /^error boxes /) { sub(/^error boxes /, "", part[i]); boxes += part[i] }
      if (part[i] ~ /^X servers lost /) { sub(/^X servers lost /, "", part[i]); lost += part[i] }
      if (part[i] ~ /^peak resident /) { sub(/^peak resident /, "", part[i]); sub(/ kB$/, "", part[i]); if (part[i] + 0 > peak) peak = part[i] + 0 }
    }
    ++editions
  }
  END {
    if (editions < 3 && status == 0) status = 1
    printf "soak: %s: seeds %s, %d minutes, %d actions, %d runs of the game, crashes %d, sanitizer reports %d, error boxes %d, X servers lost %d, peak resident %d MB\n",
           (status == 0 ? "passed" : "FAILED"), seeds, minutes, actions, runs, crashes, reports, boxes, lost, peak / 1024
  }' "$log"
exit "$status"
