#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and UBSan
# (build/fuzz), then runs each one for SECONDS seconds (default 10), seeded
# from the matching files of Resources/ and the test fixtures.
#
#   ./scripts/fuzz.sh              # every harness, 10 s each (what CI runs)
#   ./scripts/fuzz.sh 600          # every harness, 10 minutes each
#   ./scripts/fuzz.sh 60 zip font  # only the harnesses named (zip_fuzz, font_fuzz)
#
# fuzz/seeds/<harness>_* are seeds of cases the shipped files do not show.
# New inputs are kept in build/fuzz/corpus/<harness>/, crashing ones go to
# build/fuzz/findings/<harness>/. The run fails when a harness finds a crash,
# undefined behaviour, a leak or a timeout, unless fuzz/known-findings.txt names
# that harness (faults known and being mended elsewhere; they are still run and reported).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-10}
shift || true
./scripts/install-deps.sh

build=$root/build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQOR_FUZZ=ON -DQOR_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qor_fuzzers

export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy
export QOR_MESSAGE_BOX=print
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The harnesses' data roots (qor_fuzz_<pid>); a crashed one leaves its root
# behind, removed here once its process is gone.
export TMPDIR=$build/tmp
mkdir -p "$TMPDIR"
for dir in "$TMPDIR"/qor_fuzz_*; do
  if [ -d "$dir" ] && ! kill -0 "${dir##*_}" 2>/dev/null; then rm -rf "$dir"; fi
done

# Prints the seed files of a harness, one path a line.
seeds_of() {
  case "$1" in
    plist_xml | base64) find Resources tests -name '*.plist' -o -name 'plistlib_*.xml' ;;
    plist_binary | binary_stream) find tests -name '*.bplist' ;;
    packed_file) find Resources/data/share/main tests/core/fixtures/Resources -maxdepth 3 -type f -size -8k ;;
    zip) find tests -name '*.zip' ;;
    string_table) find Resources tests -name 'strings*.xml' ;;
    font) find Resources tests -name '*font*.xml' ! -name 'fonts.xml' ;;
    font_list) find Resources tests -name 'fonts.xml' ;;
    sprite) find Resources/data/share/main tests/data/fixtures/good -name '*.xml' ;;
    fx) find Resources tests -name 'fx.xml' ;;
    players) find Resources/data/share/main/other tests/game/shell/fixtures -name 'player*.xml'; find fuzz/seeds -name 'players_*' ;;
    xml_text) find Resources/data/share/main/other -name '*.xml' -size -8k; find Resources -name '*.plist'; find fuzz/seeds -name 'xml_text_*' ;;
    cursor) find Resources tests -name 'gCursor*.xml' ;;
    sound_bank) find Resources tests -name 'sound.xml' ;;
    image) find Resources tests -name '*.png' -size -200k -o -name '*.jpg' ;;
    ogg) find Resources tests -name '*.ogg' -size -200k ;;
    gui_description) find Resources/data/share/main/other -name 'gui_widgets*.xml' ;;
    window_description) find Resources/data/share/main/other -name 'window_*.xml' ;;
    choice_windows) find Resources/data/share/main/other -name 'mode_select*.xml' -o -name 'pack*.xml' -o -name 'levels*.xml' -o -name 'shop*.xml' -o -name 'offerwall.xml' -o -name 'trophy*.xml' ;;
    loading_screen) find Resources tests -name 'screen_loading*.xml' ;;
    game_window) find Resources/data/share/main/other -name 'title*.xml' -o -name 'player_enter_name.xml' -o -name 'window_b*.xml' ;;
    hud_window) find Resources/data/share/main/other -name 'hud_*.xml' ! -name 'hud_windows*' ;;
    page_layout) find Resources/data/share/main/other -name 'pages_*.xml' ;;
    inlevel_window) find Resources/data/share/main/other -name 'gameplay_*.xml' -o -name 'options*.xml' -o -name 'help*.xml' \
      -o -name 'credits.xml' -o -name 'player_list.xml' -o -name 'player_confirm_delete.xml' ;;
    store_items) find Resources tests -name 'shop_items*.xml' ;;
    inapp) find Resources tests -name 'inapp*.xml' ;;
    adverts) ;;
    leaderboards) find Resources tests -name 'leaderboard*.xml' ;;
    trophies) find Resources tests -name 'trophies*.xml' ;;
    level) find Resources/Pack* tests/game/gameplay/fixtures -name 'level*.xml' ;;
    gameplay_settings | gameprocess) find Resources/data/share/main/other -name 'gameplay_settings*.xml' ;;
    command_line) ;;
    tutorial) find Resources/data/share/main/other -name 'tutorial_*.xml' ;;
    pack_list) find Resources/Pack* -name 'Description.xml' ;;
    globals_settings) ;;
  esac
  # Inputs that once broke a reader are replayed on every run.
  find fuzz/findings -name "$1_*"
}

# Seeds made here: binary property lists and packed files the tree does not
# ship, a few command lines and an advert file.
make_seeds() {
  local name=$1 dir=$2
  case "$name" in
    plist_binary)
      find Resources tests -name '*.plist' | while read -r f; do
        /usr/bin/python3 -c 'import plistlib,sys
try:
    d = plistlib.loads(open(sys.argv[1], "rb").read())
    open(sys.argv[2], "wb").write(plistlib.dumps(d, fmt=plistlib.FMT_BINARY))
except Exception:
    pass' "$f" "$dir/made_$(basename "$f").bplist"
      done ;;
    binary_stream)
      find Resources tests -name '*.plist' | while read -r f; do
        /usr/bin/python3 -c 'import plistlib,struct,sys
try:
    d = plistlib.dumps(plistlib.loads(open(sys.argv[1], "rb").read()), fmt=plistlib.FMT_BINARY)
    open(sys.argv[2], "wb").write(struct.pack("<i", len(d)) + d + struct.pack("<i", 5) + b"hello")
except Exception:
    pass' "$f" "$dir/made_$(basename "$f").stream"
      done ;;
    packed_file)
      for f in Resources/data/share/main/other/sound.xml Resources/data/share/main/other/gCursor.xml; do
        /usr/bin/python3 -c 'import lzo,struct,sys
data = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(b"qorlzo" + struct.pack("<I", len(data)) + lzo.compress(data, 9, False))' \
          "$f" "$dir/made_$(basename "$f").lzo"
      done ;;
    command_line)
      printf -- '-level\0levels/one.xml' >"$dir/level"
      printf -- '-windowed\0-a\0-b\0x\0stray' >"$dir/flags"
      printf -- '-\0\0--\0-=' >"$dir/odd" ;;
    adverts)
      # The shipped editions name no advert file (the desktop game shows no adverts).
      printf '<ads>\n\t<network><p key="name" value="chartboost"/><p key="app_id" value="1"/></network>\n\t<network><p key="name" value="admob"/></network>\n</ads>\n' >"$dir/ads" ;;
    globals_settings)
      # The first byte picks the file the rest replaces (the harness's list).
      local i=0
      for f in Resources/game.plist Resources/data/share/main/other/editions.plist Resources/game.plist \
          Resources/data/share/main/other/resource_list.xml Resources/data/share/main/other/cards_faces.xml \
          Resources/data/share/main/other/ears.xml; do
        { printf "\\$(printf '%03o' "$i")"; cat "$f"; } >"$dir/made_${i}_$(basename "$f")"
        i=$((i + 1))
      done
      # The user's settings (byte 2) with texts a reader would change if they
      # were written back as they are: a carriage return, blanks alone.
      printf '\002<root version="1.0"><dict><key>fullscreen</key><true/><key>player_hash</key><string>&#13;</string></dict></root>' \
        >"$dir/made_user_cr"
      printf '\002<root version="1.0"><dict><key>player_hash</key><string>&#32;&#9;&#10;</string><key>&#32;</key><string>a&#13;&#10;b</string></dict></root>' \
        >"$dir/made_user_blanks" ;;
    choice_windows)
      # The first byte picks the screen's type (the harness's list, in its
      # order); a shipped description of that type follows, so every type is
      # seeded and not only the one that "<" picks.
      local i=0
      for f in mode_select packs pack_purchase levels shop shop_freeze offerwall trophy trophy_get trophy_get; do
        { printf "\\$(printf '%03o' "$i")"; cat "Resources/data/share/main/other/$f.xml"; } >"$dir/made_${i}_$f.xml"
        i=$((i + 1))
      done ;;
    base64)
      printf 'SGVsbG8sIHdvcmxkIQ==' >"$dir/hello"
      printf 'AAEC\nAwQF Bg=' >"$dir/blanks" ;;
  esac
}

# The largest input each harness is given, in bytes.
max_len_of() {
  case "$1" in
    image | ogg | zip | plist_binary | plist_xml | string_table | font | fx) echo 65536 ;;
    *) echo 8192 ;;
  esac
}

# The dictionary of a harness, when it reads XML.
dict_of() {
  case "$1" in
    plist_xml | string_table | font | font_list | sprite | fx | cursor | sound_bank | gui_description | window_description | \
    page_layout | store_items | inapp | adverts | leaderboards | trophies | tutorial | level | gameplay_settings | gameprocess | \
    inlevel_window | hud_window | choice_windows | loading_screen | game_window | pack_list | globals_settings | players | xml_text)
      echo "-dict=$root/fuzz/xml.dict" ;;
  esac
}

known_finding() {
  grep -qE "^$1[[:space:]]" fuzz/known-findings.txt 2>/dev/null
}

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do
    n=$(basename "$f" .cpp)
    names+=("${n%_fuzz}")
  done
fi

failed=()
known=()
passed=0
for name in "${names[@]}"; do
  program=$build/fuzz/${name}_fuzz
  corpus=$build/corpus/$name
  seeds=$build/seeds/$name
  findings=$build/findings/$name
  rm -rf "$seeds"
  mkdir -p "$corpus" "$seeds" "$findings"
  while read -r f; do
    [ -n "$f" ] && cp "$f" "$seeds/$(echo "$f" | tr '/' '_')"
  done < <(seeds_of "$name")
  make_seeds "$name" "$seeds" || echo "   (some seeds could not be made)"

  echo "== ${name}_fuzz: ${seconds} s, $(ls "$seeds" | wc -l) seeds"
  log=$build/findings/$name.log
  # Paths are absolute: the harnesses change their current folder.
  if "$program" "$corpus" "$seeds" -max_total_time="$seconds" -max_len="$(max_len_of "$name")" $(dict_of "$name") \
      -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$log" | tail -1 || true
    # A harness that ended normally has removed its data root; the roots of
    # crashed ones were removed before the run, so any left is this one's.
    left=$(find "$TMPDIR" -maxdepth 1 -name 'qor_fuzz_*' | head -1)
    if [ -n "$left" ]; then
      echo "   FAILED: ended normally but left its data root $left behind"
      rm -rf "$left"
      failed+=("$name")
      continue
    fi
    passed=$((passed + 1))
    if known_finding "$name"; then
      echo "   no crash this time; fuzz/known-findings.txt still names it"
    fi
  else
    grep -E 'ERROR: |SUMMARY: |runtime error|Test unit written' "$log" | head -6 || tail -20 "$log"
    if known_finding "$name"; then
      echo "   known finding (fuzz/known-findings.txt): $(grep -E "^$name[[:space:]]" fuzz/known-findings.txt | head -1)"
      known+=("$name")
    else
      echo "   FAILED: whole log in $log"
      failed+=("$name")
    fi
  fi
done

if [ ${#known[@]} -gt 0 ]; then
  echo "known findings, counted as skipped: ${known[*]}"
fi
echo "fuzz: ${passed} passed, ${#failed[@]} failed, ${#known[@]} skipped"
[ ${#failed[@]} -eq 0 ]
