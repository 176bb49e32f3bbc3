#!/usr/bin/env bash
# Builds the game and plays it on the shipped data tree (Resources/ below the working directory).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target solitaire
exec "$build/game/solitaire" "$@"
