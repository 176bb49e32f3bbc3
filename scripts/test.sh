#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs every test.
# Tests that need a display run inside one virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

build=build/asan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQOR_SANITIZE=ON -DQOR_BENCH=ON
cmake --build "$build" -j "$(nproc)"

export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy
export QOR_MESSAGE_BOX=print  # message boxes go to stderr; nothing waits for a click
export LP_NUM_THREADS=0       # the software GL driver without worker threads (the leak checker stops every thread at exit)
export MESA_SHADER_CACHE_DISABLE=true  # nor its shader cache's thread, for the same reason
# -noreset: left to itself the server starts over whenever its last client
# leaves, and a test program connecting in that moment finds no display.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
