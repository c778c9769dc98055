#!/usr/bin/env bash
# The browser edition.
#   bash tools/web.sh build   installs what it needs (apt, npm), builds the site into build-web/site/
#   bash tools/web.sh         builds it and serves it on 127.0.0.1 (prints the address)
#   bash tools/web.sh test    builds it and runs its tests in headless Chromium
#   bash tools/web.sh bench   builds it and measures its performance figures
#   bash tools/web.sh zip     builds it and packs the site into build-web/zabel2-web.zip for a
#                             static host (every path relative: any folder, any sub-path, an iframe)
#   bash tools/web.sh install only installs what the others need
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-web"
site="$out/site"
cmd=${1:-serve}
export NODE_PATH=/usr/share/nodejs   # Emscripten's optimiser finds Debian's acorn here

install() {
  local packages=(emscripten node-acorn nodejs npm chromium python3-fonttools python3-brotli
                  fonts-ipafont-gothic fonts-ipafont-mincho cmake ninja-build g++ libicu-dev unzip)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # nodejs and npm may come from elsewhere than Debian: what counts is that they run.
  if command -v node >/dev/null && command -v npm >/dev/null; then
    local keep=()
    for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || keep+=("$p"); done
    missing=("${keep[@]}")
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  local m need=0
  for m in puppeteer-core fflate axe-core; do [ -d "$root/frontends/web/node_modules/$m" ] || need=1; done
  if [ $need -eq 1 ]; then
    (cd "$root/frontends/web" && npm ci --no-audit --no-fund)
  fi
}

build() {
  install
  mkdir -p "$out"
  # A build folder configured from another source folder (the browser edition was once
  # a CMake project of its own under web/) cannot be configured again: start it afresh.
  local cache="$out/cmake/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$cache"; then
    rm -rf "$out/cmake"
  fi
  emcmake cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZABEL_WERROR=ON \
    ${ZABEL_WEB_CMAKE_ARGS:-} >/dev/null
  cmake --build "$out/cmake" -j "${ZABEL_JOBS:-4}"
  rm -rf "$site.new"
  mkdir -p "$site.new/fonts" "$site.new/icons" "$site.new/vendor"
  cp "$root"/frontends/web/site/*.css "$root"/frontends/web/site/*.js "$root"/frontends/web/site/manifest.webmanifest "$site.new/"
  rm -f "$site.new/sw.js"   # written below from its template
  # The page's parts written from the control table (frontends/web/tools/formgen), over their templates.
  cp "$out"/cmake/frontends/web/page/index.html "$out"/cmake/frontends/web/page/style.css "$out"/cmake/frontends/web/page/form.js "$site.new/"
  # The zip library of the record export, from the npm registry (frontends/web/package.json).
  cp "$root/frontends/web/node_modules/fflate/umd/index.js" "$site.new/vendor/fflate.js"
  cp "$root/frontends/web/node_modules/fflate/LICENSE" "$site.new/vendor/fflate.LICENSE"
  cp "$out"/cmake/frontends/web/zabel2.js "$out"/cmake/frontends/web/zabel2.wasm "$out"/cmake/frontends/web/zabel2.data "$site.new/"
  cp "$root"/data/icons/*.bmp "$root"/data/icons/*.png "$site.new/icons/"
  # The install icons (made from the game's icon by frontends/web/tools/icons.py, kept in the repo).
  cp "$root"/frontends/web/site/icons/*.png "$site.new/icons/"
  /usr/bin/python3 "$root/frontends/web/tools/fonts.py" "$root" "$site.new/fonts"
  /usr/bin/python3 "$root/frontends/web/tools/service_worker.py" "$root/frontends/web/site/sw.js" "$site.new"
  rm -rf "$site"
  mv "$site.new" "$site"
  echo "site: $site"
}

pack() {
  # The site's files at the top of the zip, in a fixed order and with the time of
  # the last commit, so the same build packs to the same bytes.
  local epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)}
  /usr/bin/python3 - "$site" "$out/zabel2-web.zip" "$epoch" <<'PY'
import pathlib, sys, time, zipfile
site, target, epoch = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), max(int(sys.argv[3]), 315532800)
stamp = time.gmtime(epoch)[:6]
with zipfile.ZipFile(target.with_suffix(".zip.new"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
  for p in sorted(q for q in site.rglob("*") if q.is_file()):
      info = zipfile.ZipInfo(p.relative_to(site).as_posix(), stamp)
      info.compress_type = zipfile.ZIP_DEFLATED
      info.external_attr = 0o644 << 16
      z.writestr(info, p.read_bytes())
target.with_suffix(".zip.new").replace(target)
print(f"zip: {target}")
PY
}

case "$cmd" in
  install) install ;;
  build) build ;;
  serve)
    build
    port=${PORT:-8454}
    echo "open http://127.0.0.1:$port/"
    exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
    ;;
  test)
    build
    # The desktop's record reader, label wrap and headless player, built by CMake in the desktop's
    # build (tests/frontends/web/CMakeLists.txt): only what changed is compiled again.
    desktop=${ZABEL_DESKTOP_BUILD:-$root/build}
    [ -f "$desktop/CMakeCache.txt" ] ||
      cmake -S "$root" -B "$desktop" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$desktop" -j "${ZABEL_JOBS:-4}" --target record_dump wrap_dump replay_dump >/dev/null
    ln -sf "$desktop/tests/frontends/web/record_dump" "$out/record_dump"
    ln -sf "$desktop/tests/frontends/web/wrap_dump" "$out/wrap_dump"
    ln -sf "$desktop/tests/frontends/web/replay_dump" "$out/replay_dump"
    status=0
    node "$root/tests/frontends/web/web_test.mjs" "$site" "$out" || status=1
    node "$root/tests/frontends/web/extras_test.mjs" "$site" "$out" || status=1
    node "$root/tests/frontends/web/replays_test.mjs" "$site" "$out" "$root" || status=1
    pack >/dev/null   # the records tests lay out two builds on one host from the zip
    node "$root/tests/frontends/web/records_test.mjs" "$site" "$out" || status=1
    exit $status
    ;;
  bench)
    build
    node "$root/tests/frontends/web/web_bench.mjs" "$site" "$out"
    ;;
  zip)
    build
    pack
    ;;
  *) echo "usage: $0 [build|serve|test|bench|zip]" >&2; exit 2 ;;
esac
