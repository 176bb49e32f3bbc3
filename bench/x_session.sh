# The desktop game's session script's parts (sourced, not run): a work folder
# and an X server of their own that go with the script, screen grabs and their
# comparison, and the memory of the program played, noted after each step.
#
# The sourcing script sets `name` (for its messages) and `root` (the source
# tree) first, starts its program with start_x's DISPLAY, puts its process id
# in `pid`, its standard error in "$work/stderr" and its start in `start`.
python=/usr/bin/python3  # Debian's, with python3-pil (scripts/install-deps.sh)

work=$(mktemp -d)
server=
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE  # the X server and the program go with the script

grab() { "$python" "$root/bench/grab_screen.py" "$1" 2>/dev/null; }
fail() {
  echo "$name: $*" >&2
  if [ -n "${SHOTS:-}" ]; then
    mkdir -p "$SHOTS"
    grab "$SHOTS/${name}_failed.png" && echo "the screen is in $SHOTS/${name}_failed.png" >&2
  fi
  [ -s "$work/stderr" ] && { echo "the program's standard error:" >&2; cat "$work/stderr" >&2; }
  exit 1
}

# An X server of its own, on the first free display.
start_x() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  server=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$work/display")"
  unset XAUTHORITY
}

memory() {  # "rss peak" in MB
  awk '/^VmRSS:/ {r = $2} /^VmHWM:/ {h = $2} END {printf "%.1f %.1f\n", r / 1024, h / 1024}' "/proc/$pid/status"
}
alive() { kill -0 "$pid" 2>/dev/null; }
# The share (0 to 1) of the pixels that differ between two grabs, over the
# rectangle "x0 y0 x1 y1" when one is given.
differs() {
  "$python" - "$@" <<'EOF'
import sys
from PIL import Image, ImageChops
a, b = Image.open(sys.argv[1]).convert("RGB"), Image.open(sys.argv[2]).convert("RGB")
if len(sys.argv) > 3:
    box = tuple(int(v) for v in sys.argv[3:7])
    a, b = a.crop(box), b.crop(box)
diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 24 else 0)
print(f"{diff.histogram()[255] / (diff.width * diff.height):.3f}")
EOF
}
# True when the share is above the limit.
above() { awk -v v="$1" -v l="$2" 'BEGIN { exit !(v > l) }'; }

step=0
note() {
  alive || fail "the program ended during: $1"
  step=$((step + 1))
  read -r rss peak < <(memory)
  printf '%3d  %6.1f s  rss %6.1f MB  peak %6.1f MB  %s\n' "$step" "$(echo "$(date +%s.%N) - $start" | bc)" \
    "$rss" "$peak" "$1"
  if [ -n "${SHOTS:-}" ]; then
    mkdir -p "$SHOTS"
    grab "$SHOTS/${name}_$(printf %03d "$step")_${1// /_}.png" || true
  fi
}

# The program's window, in `window`, once it is shown (at most a minute).
wait_window() {
  window=
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1) && [ -n "$window" ] && return 0
    sleep 0.1
  done
  fail "the window never appeared"
}
