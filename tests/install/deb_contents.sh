#!/usr/bin/env bash
# The Debian package as `cpack -G DEB` makes it from this build: its control fields,
# where its files go (the program in /usr/games, the data in /usr/share/games/zabel2,
# nothing a player writes), the documents Debian asks for, and lintian's verdict:
# no error and no warning but the one the README explains; the same tree packed again
# gives the same bytes, and a revision chosen at packing time is the changelog's first
# entry. Usage: deb_contents.sh <build>
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/desktop_validate.sh"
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

# Packed again from the same tree, in a later second of the clock (the times inside a
# package are what differs between two runs when it is not reproducible): the same bytes.
packed=$(date +%s)
while [ "$(date +%s)" = "$packed" ]; do sleep 0.1; done
(cd "$build" && cpack -G DEB -B "$tmp/again" >"$tmp/again.log" 2>&1) || { cat "$tmp/again.log"; exit 1; }
cmp "$deb" "$tmp/again/$(basename "$deb")" || fail "two packs of the same tree differ"

# The changelog's first entry names the package's version, also for a revision chosen
# when packing.
first_entry() { dpkg-deb --fsys-tarfile "$1" | tar -xO ./usr/share/doc/zabel2/changelog.Debian.gz | gzip -dc | head -n 1; }
[[ "$(first_entry "$deb")" == "zabel2 ($(dpkg-deb -f "$deb" Version)) "* ]] ||
  fail "the changelog's first entry is not the package's version: $(first_entry "$deb")"
(cd "$build" && cpack -G DEB -B "$tmp/rev7" -D CPACK_DEBIAN_PACKAGE_RELEASE=7 >"$tmp/rev7.log" 2>&1) ||
  { cat "$tmp/rev7.log"; exit 1; }
[[ "$(first_entry "$tmp"/rev7/zabel2_1.0-7_*.deb)" == "zabel2 (1.0-7) "* ]] ||
  fail "revision 7's changelog begins: $(first_entry "$tmp"/rev7/zabel2_1.0-7_*.deb)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zabel2 ] || fail "Package is $(field Package)"
[ "$(field Section)" = games ] || fail "Section is $(field Section)"
[ "$(field Version)" = 1.0-1 ] || fail "Version is $(field Version)"
depends=$(field Depends)
# The game converts its code page with its own table: ICU comes in through the toolkit
# (libqt6core6), not as a library of the game's own.
for lib in libc6 libqt6widgets6 libsdl2-2.0-0; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends names no $lib (shlibdeps): $depends"
done
recommends=$(field Recommends)
[[ "$recommends" == *fonts-ipafont-gothic* && "$recommends" == *fonts-noto-cjk* ]] ||
  fail "the Japanese fonts are not recommended: $recommends"
# A Wayland-only session needs the toolkit's Wayland plugin.
[[ "$recommends" == *qt6-wayland* ]] || fail "the Wayland plugin (qt6-wayland) is not recommended: $recommends"
[ "$(field Description | wc -l)" -ge 5 ] || fail "the description has no long part"
field Description | grep Japanese >/dev/null || fail "the description does not say the game is in Japanese"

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
# The icon at every size of the desktop's icon theme, each a PNG of its size, and the scalable one.
for size in 16 22 24 32 48 64 128 256; do
  expect "/usr/share/icons/hicolor/${size}x${size}/apps/org.zabel2.Zabel2.png"
done
expect /usr/share/icons/hicolor/scalable/apps/org.zabel2.Zabel2.svg
# Only the FHS places; no game folder under lib/, no launcher, no result, history or settings file.
grep -vE '^/usr/(games|share/(games/zabel2|doc/zabel2|man/man6|applications|metainfo|icons))(/|$)|^/usr/((share|share/games|share/doc|share/man)/)?$' \
  "$tmp/files" | grep . && fail "files outside the expected places (above)"
grep -E '/usr/lib|history\.dat|settings\.ini|結果\.txt|/usr/bin' "$tmp/files" && fail "a player file or the archive's layout is in the package (above)"

dpkg-deb -x "$deb" "$tmp/root"
for size in 16 22 24 32 48 64 128 256; do
  icon=$tmp/root/usr/share/icons/hicolor/${size}x${size}/apps/org.zabel2.Zabel2.png
  [ ! -f "$icon" ] || [ "$(file -b "$icon" | cut -d, -f1,2)" = "PNG image data, $size x $size" ] ||
    fail "the ${size}x${size} icon is $(file -b "$icon")"
done
validate_desktop "$tmp/root/usr/share/applications/org.zabel2.Zabel2.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=/usr/games/zabel2' "$tmp/root/usr/share/applications/org.zabel2.Zabel2.desktop" ||
  fail "the desktop entry does not start /usr/games/zabel2"
# What a menu's search and a launcher read: each language's keywords find the game by
# words of both languages and by its name in both scripts.
entry=$tmp/root/usr/share/applications/org.zabel2.Zabel2.desktop
key() { grep -m1 "^$1=" "$entry" | cut -d= -f2-; }
for k in 'Keywords' 'Keywords\[ja\]'; do
  for word in game ゲーム RPG ロールプレイング adventure 冒険 'Zabel Zabel Milt 2' ザベルザベルミルト２ ザベル; do
    [[ ";$(key "$k")" == *";$word;"* ]] || fail "$k has no '$word': $(key "$k")"
  done
done
[[ "$(key 'Name')" == 'Zabel Zabel Milt 2' && "$(key 'Name\[ja\]')" == ザベルザベルミルト２ ]] ||
  fail "the entry's names changed: $(key Name) / $(key 'Name\[ja\]')"
[[ "$(key 'Comment\[ja\]')" == *ゲーム* ]] || fail "Comment[ja] does not say it is a game: $(key 'Comment\[ja\]')"
[ "$(key SingleMainWindow)" = true ] || fail "no SingleMainWindow=true"
[ "$(key StartupNotify)" = true ] || fail "no StartupNotify=true (the toolkit answers startup notification)"
appstreamcli validate --pedantic --no-net "$tmp/root/usr/share/metainfo/org.zabel2.Zabel2.metainfo.xml" ||
  fail "appstreamcli validate --pedantic"
# What a software centre shows: screenshots of at least 620 px wide in 16:9, each the
# size the metainfo says and committed under docs/; where to report bugs and whom to
# write about the metainfo; the browser edition only where one is configured.
metainfo=$tmp/root/usr/share/metainfo/org.zabel2.Zabel2.metainfo.xml
shots=$(grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*' "$metainfo" || true)
[ -n "$shots" ] || fail "the metainfo shows no screenshot"
while read -r w h url; do
  [ "$w" -ge 620 ] && [ $((w * 9)) = $((h * 16)) ] || fail "screenshot $url is ${w}x$h, not 16:9 of 620 px or more"
  png=$here/../../docs/${url##*/docs/}
  [ -f "$png" ] && [ "$(file -b "$png" | cut -d, -f2)" = " $w x $h" ] || fail "docs/${url##*/docs/} is not a ${w}x$h picture"
done < <(sed -E 's/.*width="([0-9]+)" height="([0-9]+)">(.*)/\1 \2 \3/' <<<"$shots")
grep -q '<url type="bugtracker">https\?://' "$metainfo" || fail "the metainfo names no bug tracker"
grep -q '<update_contact>.' "$metainfo" || fail "the metainfo has no update_contact"
web_url=$(sed -n 's/^ZABEL_WEB_URL:STRING=//p' "$build/CMakeCache.txt")
if [ -n "$web_url" ]; then
  grep -qF "<launchable type=\"url\">$web_url</launchable>" "$metainfo" || fail "the browser edition $web_url is not launchable"
else
  grep -q 'launchable type="url"' "$metainfo" && fail "a browser edition is named though none is configured"
fi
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
