#!/usr/bin/env bash
# What `cmake --install` and the release archive lay out: the game folder with the
# executable, dat/ and cg/ beside it, the launcher, the desktop entry, the icons and
# the metainfo, the last two passing their validators. Usage: install_layout.sh <build>
set -euo pipefail
. "$(cd "$(dirname "$0")" && pwd)/desktop_validate.sh"
build=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zabel-layout.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in desktop-file-validate appstreamcli identify tar cpack; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

# Checks one laid-out prefix; $2 is what its desktop entry must start.
check_prefix() {
  local p=$1 exec_line=$2 f
  local game=$p/lib/zabel2
  [ -x "$game/zabel2" ] && [ -f "$game/zabel2" ] || fail "$game/zabel2: no executable"
  [ -x "$p/bin/zabel2" ] || fail "$p/bin/zabel2: no launcher"
  for f in my.dat ex.dat item.dat nakama.dat reaitem.dat name.dat 1.wav start.wav; do
    [ -f "$game/dat/$f" ] || fail "$game/dat/$f missing"
  done
  for f in title.bmp start.bmp; do
    [ -f "$game/cg/$f" ] || fail "$game/cg/$f missing"
  done
  [ ! -e "$game/結果.txt" ] || fail "結果.txt was installed"
  local desktop=$p/share/applications/org.zabel2.Zabel2.desktop
  local metainfo=$p/share/metainfo/org.zabel2.Zabel2.metainfo.xml
  if [ -f "$desktop" ]; then
    validate_desktop "$desktop" || fail "desktop-file-validate $desktop"
    grep -qx "Exec=$exec_line" "$desktop" || fail "$desktop: Exec is not $exec_line: $(grep ^Exec= "$desktop")"
    grep -qx 'Name\[ja\]=ザベルザベルミルト２' "$desktop" || fail "$desktop: no Japanese name"
    grep -q '^Categories=.*Game;' "$desktop" || fail "$desktop: not in the Game category"
  else
    fail "$desktop missing"
  fi
  if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
  else
    fail "$metainfo missing"
  fi
  for size in 16 22 24 32 48 64 128 256; do
    f=$p/share/icons/hicolor/${size}x${size}/apps/org.zabel2.Zabel2.png
    if [ -f "$f" ]; then
      [ "$(identify -format '%m %wx%h' "$f")" = "PNG ${size}x${size}" ] || fail "$f is not a ${size}x${size} PNG"
    else
      fail "$f missing"
    fi
  done
  [ -f "$p/share/icons/hicolor/scalable/apps/org.zabel2.Zabel2.svg" ] || fail "no scalable icon"
}

echo "== cmake --install"
prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; exit 1; }
check_prefix "$prefix" "$prefix/bin/zabel2"
# The data is the source tree's data/, whole.
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
for d in dat cg; do
  diff -r "$src/data/$d" "$prefix/lib/zabel2/$d" || fail "$d/ differs from data/$d"
done

echo "== cpack -G TGZ"
(cd "$build" && cpack -G TGZ -B "$tmp/cpack" >"$tmp/cpack.log") || { cat "$tmp/cpack.log"; exit 1; }
archives=("$tmp"/cpack/zabel2-*.tar.gz)
[ -f "${archives[0]}" ] || { echo "FAIL: no archive"; exit 1; }
mkdir "$tmp/unpacked"
tar xzf "${archives[0]}" -C "$tmp/unpacked"
tops=("$tmp"/unpacked/*)
[ ${#tops[@]} -eq 1 ] && [ -d "${tops[0]}" ] || fail "the archive does not hold one folder"
check_prefix "${tops[0]}" "zabel2"
[ -z "$(tar tzf "${archives[0]}" | grep -F _CPack_Packages)" ] || fail "the archive holds staging paths"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "layout, desktop entry and metainfo as expected"
