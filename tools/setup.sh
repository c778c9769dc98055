#!/usr/bin/env bash
# Installs what the game needs to build, run and be tested on Debian 12, then builds
# it into build/ (the game folder is build/game/). Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev libgl-dev libsdl2-dev libicu-dev libxcb1-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox
  weston qt6-wayland
  desktop-file-utils appstream
  dpkg-dev lintian man-db util-linux file binutils
  clang
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=${ZABEL_JOBS:-$(nproc 2>/dev/null || echo 2)}  # ZABEL_JOBS caps the parallel jobs on a shared machine
# One configuration of build/ for playing and for testing (tools/play.sh and
# tools/test.sh both come through here without options of their own): warnings are
# errors in both, so the test command after play rebuilds only what changed.
# Options given to this script come last and win.
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZABEL_WERROR=ON "$@"
cmake --build "$root/build" -j "$jobs"
