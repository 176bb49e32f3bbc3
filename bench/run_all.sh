#!/usr/bin/env bash
# Every benchmark bench/README.md quotes, in one sitting, on one build: each
# program's JSON results and the load averages before and after it (from
# /proc/loadavg, the figures `uptime` shows), into an output folder outside
# the repository. bench/run_summary.py then gives each figure's median and its
# range over the repetitions.
#
#   bench/run_all.sh [OUTPUT_FOLDER] [BUILD_FOLDER]
#
# OUTPUT_FOLDER defaults to /tmp/qor_bench_run.<date>, BUILD_FOLDER to
# build/release-bench (a Release build made with -DQOR_BENCH=ON). HOME and the
# XDG folders point into the output folder, so nothing of the user's home is
# read or written (Mesa's shader cache too lives there, warm after the first
# program); the programs that start the game give it new save folders of
# their own on top of that.
#
# A session of play runs 5 times when the build has the session program
# (bench/session_memory.cpp; SESSIONS=<n> for another count).
# The renderer's comparison with SDL runs three times, at the start, the middle
# and the end of the sitting (5 repetitions each, 15 in all), so its figure
# spans the sitting's load; RENDERER_RUNS=2 leaves out the middle run,
# RENDERER_RUNS=1 the last too.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/qor_bench_run.$(date -u +%Y%m%dT%H%M%S)}
build=${2:-$root/build/release-bench}
case "$out" in "$root"|"$root"/*) echo "the output folder must lie outside the repository" >&2; exit 2 ;; esac
mkdir -p "$out/home/.cache" "$out/home/.config" "$out/home/.local/share" "$out/run"
chmod 700 "$out/run"
out=$(cd "$out" && pwd)
export HOME="$out/home" XDG_CACHE_HOME="$out/home/.cache" XDG_CONFIG_HOME="$out/home/.config"
export XDG_DATA_HOME="$out/home/.local/share" XDG_RUNTIME_DIR="$out/run"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy QOR_MESSAGE_BOX=print
cd "$root"  # idle_bench and memory_bench run the game beside its Resources/
# Displays from 150 up: away from the numbers other xvfb-run calls start at.
xvfb=(xvfb-run -a -n 150 -s "-screen 0 1280x1024x24 -noreset")
loads="$out/uptime.log"
status=0

# step NAME COMMAND...: runs one program, its output in NAME.log, its JSON in
# NAME.json. A program that fails (on a machine shared with other X servers an
# Xvfb now and then goes away under it) runs once more; its first log stays as
# NAME.failed.log.
step() {
  local name=$1 attempt
  shift
  for attempt in 1 2; do
    printf '%s %s start load average: %s\n' "$(date -u +%H:%M:%S)" "$name" "$(cat /proc/loadavg)" >>"$loads"
    echo "== $name: $*" >&2
    if "$@" --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.log" 2>&1; then
      printf '%s %s end load average: %s\n' "$(date -u +%H:%M:%S)" "$name" "$(cat /proc/loadavg)" >>"$loads"
      return 0
    fi
    printf '%s %s failed load average: %s\n' "$(date -u +%H:%M:%S)" "$name" "$(cat /proc/loadavg)" >>"$loads"
    echo "$name failed (see $out/$name.log)" >&2
    [ "$attempt" = 1 ] && mv "$out/$name.log" "$out/$name.failed.log"
  done
  status=1
}

# plain NAME COMMAND...: a program that is not a Google Benchmark, its output in NAME.log.
plain() {
  local name=$1
  shift
  printf '%s %s start load average: %s\n' "$(date -u +%H:%M:%S)" "$name" "$(cat /proc/loadavg)" >>"$loads"
  echo "== $name: $*" >&2
  "$@" >"$out/$name.log" 2>&1 || {
    echo "$name failed (see $out/$name.log)" >&2
    status=1
  }
  printf '%s %s end load average: %s\n' "$(date -u +%H:%M:%S)" "$name" "$(cat /proc/loadavg)" >>"$loads"
}

b=$build/bench
date -u +'sitting started %Y-%m-%d %H:%M:%S UTC' >>"$loads"
step renderer_vs_sdl_1 "${xvfb[@]}" "$b/renderer_bench" --benchmark_filter=RendererVsSdl
step renderer_frames "${xvfb[@]}" "$b/renderer_bench" --benchmark_filter='RendererSprites|SdlRenderGeometry' \
  --benchmark_repetitions=5
step idle "${xvfb[@]}" "$b/idle_bench" --benchmark_filter=IdleGameVsBareWindow
# Frame pacing and click to screen: its own X server, the game beside a bare GL window.
step frame_pacing "$b/frame_pacing_bench"
step memory "${xvfb[@]}" "$b/memory_bench"
# A session of play (3 rounds), SESSIONS times (default 5), at the end of the
# sitting: the longest part, and the one least moved by the load (memory).
sessions=${SESSIONS:-5}
session() {
  [ -x "$b/session_memory" ] || return 0
  local i
  for i in "$@"; do
    [ "$i" -le "$sessions" ] && plain "session_$i" "${xvfb[@]}" "$b/session_memory" --game "$build/game/solitaire" 3
  done
  return 0
}
renderer_runs=${RENDERER_RUNS:-3}
[ "$renderer_runs" -ge 3 ] && step renderer_vs_sdl_2 "${xvfb[@]}" "$b/renderer_bench" --benchmark_filter=RendererVsSdl
step game_launch "$b/game_launch_bench"
step game_start "${xvfb[@]}" "$b/game_start_bench"
step gameplay "${xvfb[@]}" "$b/gameplay_bench" --benchmark_repetitions=5
step wake_ups "$b/idle_bench" --benchmark_filter=WakeUpsAlone
# Where the renderer's thread spends its time, by library (user space only:
# perf_event_paranoid 2 lets a user sample no kernel time): 2,000 moving sprites.
if command -v perf >/dev/null; then
  step renderer_profile "${xvfb[@]}" perf record -q -e cpu-clock:u -F 2000 -o "$out/renderer.perf" -- \
    "$b/renderer_bench" --benchmark_filter='BM_RendererSprites/sprites:2000/anisotropic:0/still:0$' \
    --benchmark_min_time=5
  perf report -i "$out/renderer.perf" --comms renderer_bench --sort dso --percentage relative --stdio \
    >"$out/renderer_profile.txt" 2>/dev/null
fi
[ "$renderer_runs" -ge 2 ] && step renderer_vs_sdl_3 "${xvfb[@]}" "$b/renderer_bench" --benchmark_filter=RendererVsSdl
session 1 2 3 4 5
date -u +'sitting ended %Y-%m-%d %H:%M:%S UTC' >>"$loads"
python3 "$root/bench/run_summary.py" "$out" | tee "$out/summary.txt"
exit $status
