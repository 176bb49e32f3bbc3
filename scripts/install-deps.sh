#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, and only those that are missing.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # engine libraries
  libsdl2-dev libx11-dev libepoxy-dev libpugixml-dev libminizip-dev zlib1g-dev liblzo2-dev
  libboost-dev libopenal-dev libvorbis-dev libpng-dev libjpeg62-turbo-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev libplist-dev
  xvfb xauth libgl1-mesa-dri xdotool x11-xkb-utils
  # the frame pacing benchmark watches the screen (X damage) and clicks (XTest)
  libxdamage-dev libxtst-dev
  # the kill test shows a stuck game's threads through the debugger
  gdb
  # the benchmark scripts (bench/x_session.sh)
  bc
  # fuzzing (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # data tools and fixture makers
  python3 python3-pil python3-lzo sox vorbis-tools zip unzip 7zip fonts-dejavu-core libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
