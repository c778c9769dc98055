#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it from this build: its control fields,
# where its files go (the program in /usr/games, the data in /usr/share/games/zabel2,
# nothing a player writes), the documents Debian asks for, and lintian's verdict:
# no error and no warning but the one the README explains. Usage: deb_contents.sh <build>
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate readelf; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/setup.sh installs it)"; exit 1; }
done
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zabel-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; exit 1; }
debs=("$tmp"/cpack/zabel2_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: no .deb"; cat "$tmp/cpack.log"; exit 1; }
echo "== $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zabel2 ] || fail "Package is $(field Package)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[ "$(field Version)" = 1.0-1 ] || fail "Version is $(field Version)"
depends=$(field Depends)
for lib in libc6 libqt6widgets6 libsdl2-2.0-0 libicu; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends names no $lib (shlibdeps): $depends"
done
recommends=$(field Recommends)
[[ "$recommends" == *fonts-ipafont-gothic* && "$recommends" == *fonts-noto-cjk* ]] ||
  fail "the Japanese fonts are not recommended: $recommends"
# A Wayland-only session needs the toolkit's Wayland plugin.
[[ "$recommends" == *qt6-wayland* ]] || fail "the Wayland plugin (qt6-wayland) is not recommended: $recommends"
[ "$(field Description | wc -l)" -ge 5 ] || fail "the description has no long part"
field Description | grep -q Japanese || fail "the description does not say the game is in Japanese"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$tmp/files"
expect() { grep -qxF "$1" "$tmp/files" || fail "$1 is not in the package"; }
expect /usr/games/zabel2
for f in item.dat nakama.dat reaitem.dat name.dat my.dat ex.dat start.wav; do expect "/usr/share/games/zabel2/dat/$f"; done
for f in title.bmp start.bmp; do expect "/usr/share/games/zabel2/cg/$f"; done
expect /usr/share/doc/zabel2/copyright
expect /usr/share/doc/zabel2/changelog.Debian.gz
expect /usr/share/man/man6/zabel2.6.gz
expect /usr/share/applications/org.zabel2.Zabel2.desktop
expect /usr/share/metainfo/org.zabel2.Zabel2.metainfo.xml
expect /usr/share/icons/hicolor/48x48/apps/org.zabel2.Zabel2.png
# Only the FHS places; no game folder under lib/, no launcher, no result, history or settings file.
grep -vE '^/usr/(games|share/(games/zabel2|doc/zabel2|man/man6|applications|metainfo|icons))(/|$)|^/usr/((share|share/games|share/doc|share/man)/)?$' \
  "$tmp/files" | grep . && fail "files outside the expected places (above)"
grep -E '/usr/lib|history\.dat|settings\.ini|結果\.txt|/usr/bin' "$tmp/files" && fail "a player file or the archive's layout is in the package (above)"

dpkg-deb -x "$deb" "$tmp/root"
desktop-file-validate "$tmp/root/usr/share/applications/org.zabel2.Zabel2.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=/usr/games/zabel2' "$tmp/root/usr/share/applications/org.zabel2.Zabel2.desktop" ||
  fail "the desktop entry does not start /usr/games/zabel2"
appstreamcli validate --pedantic --no-net "$tmp/root/usr/share/metainfo/org.zabel2.Zabel2.metainfo.xml" ||
  fail "appstreamcli validate --pedantic"
head -c 2 "$tmp/root/usr/share/man/man6/zabel2.6.gz" | od -An -tx1 | grep -q '1f 8b' || fail "the manual page is not gzipped"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$tmp/root/usr/share/doc/zabel2/copyright" || fail "the copyright file is not in the DEP-5 format"
# Debian's hardening: read-only relocations bound at start, a position-independent
# executable, the stack protector and fortified calls.
exe=$tmp/root/usr/games/zabel2
readelf -lW "$exe" >"$tmp/segments"
readelf -dW "$exe" >"$tmp/dynamic"
readelf -hW "$exe" >"$tmp/header"
readelf -sW --dyn-syms "$exe" >"$tmp/symbols"
readelf -SW "$exe" >"$tmp/sections"
grep -q GNU_RELRO "$tmp/segments" || fail "no RELRO"
grep -qE 'BIND_NOW|FLAGS.*NOW' "$tmp/dynamic" || fail "not bound now (-z now)"
grep -q 'DYN ' "$tmp/header" || fail "not a position-independent executable"
grep -q __stack_chk_fail "$tmp/symbols" || fail "no stack protector"
grep -q '_chk@' "$tmp/symbols" || fail "no fortified calls (_FORTIFY_SOURCE)"
grep -qE '\.debug_info|\.comment' "$tmp/sections" && fail "the program is not stripped of its debug information and notes"

# lintian: every error and warning is a failure, except those README.md explains
# (the list in lintian-allowed.txt).
lintian --pedantic --display-info --tag-display-limit 0 "$deb" >"$tmp/lintian.txt" 2>&1 || true
cat "$tmp/lintian.txt"
allowed=$(grep -v '^#' "$here/lintian-allowed.txt" | grep . | paste -sd'|')
bad=$(grep -E '^[EW]: ' "$tmp/lintian.txt" | grep -vE "^[EW]: zabel2: ($allowed)( |$)" || true)
[ -z "$bad" ] || fail "lintian errors or warnings:
$bad"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "package contents, hardening and lintian as expected"
