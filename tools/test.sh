#!/usr/bin/env bash
# Sets everything up and runs every test: the whole build with warnings as errors,
# then the rule libraries again under AddressSanitizer and UndefinedBehaviorSanitizer,
# built for Windows under wine, and the browser edition in headless Chromium.
# Runs headless: Qt's offscreen platform, SDL's dummy audio; the tests that need a
# real X server start their own Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${ZABEL_JOBS:-$(nproc 2>/dev/null || echo 2)}  # ZABEL_JOBS caps the parallel jobs on a shared machine

# build/ as tools/play.sh leaves it (warnings are errors there as well).
"$root/tools/setup.sh"

export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY || true

echo "== tests"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 600

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZABEL_SANITIZE=ON -DZABEL_BUILD_APP=OFF -DZABEL_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 900

echo "== the rule libraries built for Windows with mingw-w64, their tests under wine"
# tools/windows.sh installs mingw-w64 and wine (apt); it exits 3 when it cannot (no
# network, say), and the Windows tests are skipped and say so.
windows=0
bash "$root/tools/windows.sh" || windows=$?
if [ "$windows" -eq 3 ]; then
  echo "windows: mingw-w64 or wine could not be installed; the Windows tests were skipped"
elif [ "$windows" -ne 0 ]; then
  exit "$windows"
fi

echo "== the browser edition in headless Chromium"
# The desktop build and its tests above need none of this. The browser's tools are
# installed here (apt: emscripten, chromium; npm: puppeteer-core); without them (no
# network, say) the browser's tests are skipped and say so.
if ! bash "$root/tools/web.sh" install; then
  echo "browser edition: its tools could not be installed; its tests were skipped"
elif ! command -v chromium >/dev/null 2>&1; then
  echo "browser edition: no Chromium; its tests were skipped"
else
  bash "$root/tools/web.sh" test
fi
