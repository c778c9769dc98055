#!/usr/bin/env bash
# The rule libraries (records, game, session) and their tests built for 64-bit Windows
# with mingw-w64 and run under wine: no display, no Windows machine.
#   bash tools/windows.sh          installs what it needs (apt), builds into build-win/, runs the tests
#   bash tools/windows.sh install  only installs what the build needs
# Exit 0: every test passed; 1: a test failed; 3: the tools could not be installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-win"
jobs=${ZABEL_JOBS:-$(nproc 2>/dev/null || echo 2)}
cmd=${1:-test}

# Debian's wine64 installs wine itself as /usr/lib/wine/wine64.
wine_program() { command -v wine64 || command -v wine || { [ -x /usr/lib/wine/wine64 ] && echo /usr/lib/wine/wine64; }; }

install() {
  local packages=(g++-mingw-w64-x86-64-posix wine64 googletest cmake ninja-build)
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

if ! install; then
  echo "windows: mingw-w64 or wine could not be installed"
  exit 3
fi
[ "$cmd" = install ] && exit 0

wine=$(wine_program) || { echo "windows: no wine after the install"; exit 3; }
export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY || true
toolchain="$root/cmake/MingwW64.cmake"

# GoogleTest from Debian's sources, built once with the cross compiler.
gtest="$out/googletest"
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$out/googletest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null || exit 1
  cmake --build "$out/googletest-build" -j "$jobs" >/dev/null || exit 1
  cmake --install "$out/googletest-build" >/dev/null || exit 1
fi

# One wineserver kept for the whole run: each test program then starts in a few
# milliseconds instead of seconds. The first run makes the prefix.
mkdir -p "$WINEPREFIX"
wineserver="$(dirname "$wine")/wineserver"
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" cmd /c exit >/dev/null 2>&1 || true

# The rule libraries and their tests only (no window: Qt and SDL are not cross-built),
# converting code page 932 with the kept table, since there is no ICU for mingw-w64 here.
cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZABEL_BUILD_APP=OFF -DZABEL_BUILD_TESTS=ON -DZABEL_WERROR=ON -DZABEL_CODEPAGE_ICU=OFF \
  -DGTest_DIR="$gtest/lib/cmake/GTest" >/dev/null || exit 1
cmake --build "$out/cmake" -j "$jobs" || exit 1
ctest --test-dir "$out/cmake" --output-on-failure -j "$jobs" --timeout 300 || exit 1
