#!/usr/bin/env bash
# The Debian package as a player gets it: dpkg installs it into a scratch root, an
# ordinary user (nobody, when this runs as root) plays it under Xvfb — ＲｅＳＴＡＲＴ,
# then the window's close box — and finds the records in that user's data folder
# (~/.local/share/zabel2), none in the installed tree. Then an upgrade to a rebuilt
# package (the next Debian revision) and another game keep the user's records, and
# removing the package leaves them. Usage: deb_play.sh <build> <wm_delete>.
# Exit 77: no Xvfb.
set -euo pipefail
build=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
for tool in xdotool import compare cpack dpkg; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
. "$here/../e2e/xvfb_lib.sh"
. "$here/play_lib.sh"

play_tmp debplay
chmod 755 "$tmp"

# The player: nobody when this runs as root (root writes through every permission
# bit), else the user running it; a home of its own.
home=$tmp/home
mkdir -m 755 "$home"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv >/dev/null || { echo "setpriv is not installed: skipped"; exit 77; }
  id nobody >/dev/null 2>&1 || { echo "no user nobody to play as: skipped"; exit 77; }
  chown "$(id -u nobody):$(id -g nobody)" "$home"
  as_player=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
fi
mkdir -m 700 "$home/runtime"
[ "$(id -u)" -eq 0 ] && chown "$(id -u nobody):$(id -g nobody)" "$home/runtime"
data=$home/.local/share/zabel2
config=$home/.config/zabel2

# Two packages from this build: revision 1 and the rebuilt revision 2.
for rev in 1 2; do
  (cd "$build" && cpack -G DEB -B "$tmp/cpack$rev" -D CPACK_DEBIAN_PACKAGE_RELEASE=$rev >"$tmp/cpack$rev.log" 2>&1) ||
    { cat "$tmp/cpack$rev.log"; exit 1; }
done
deb1=$(ls "$tmp"/cpack1/zabel2_1.0-1_*.deb)
deb2=$(ls "$tmp"/cpack2/zabel2_1.0-2_*.deb)

# A scratch root with a dpkg database and log of its own (the machine's
# /var/log/dpkg.log is left alone); the package's dependencies are the host's own
# libraries.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" "$root/var/log"
touch "$root/var/lib/dpkg/status"
chmod -R a+rX "$root"
dpkg_root() {
  local force=(--force-depends --force-script-chrootless)
  [ "$(id -u)" -eq 0 ] || force+=(--force-not-root)
  dpkg --root="$root" --admindir="$root/var/lib/dpkg" --log="$root/var/log/dpkg.log" "${force[@]}" "$@" >>"$tmp/dpkg.log" 2>&1 ||
    { cat "$tmp/dpkg.log"; fail "dpkg $*"; }
}
dpkg_root -i "$deb1"
grep -q ' install zabel2:' "$root/var/log/dpkg.log" 2>/dev/null || fail "dpkg did not log the install in the scratch root"
exe=$root/usr/games/zabel2
[ -x "$exe" ] || fail "dpkg did not install /usr/games/zabel2"

start_xvfb "$tmp/xvfb.log" || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
unset WAYLAND_DISPLAY || true

# Starts the installed game as the player, from the player's home, with only the
# environment a desktop session gives; sets game_pid and wid.
start_game() {
  (cd "$home" && exec "${as_player[@]}" env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
     XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy LANG=C.UTF-8 "$exe") \
    >"$tmp/game.log" 2>&1 &
  game_pid=$!
  wid=$(find_game_window "$game_pid" 20) || {
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
    fail "no window with the game's caption"
  }
  sleep 1
  [ -z "$(error_box)" ] || { import -window "$(error_box)" "$tmp/error.png" 2>/dev/null || true; fail "an error box showed at start"; }
}

close_game() {
  "$wm_delete" "$wid" || fail "could not ask the window to close"
  wait_game_end 100
  [ -n "$status" ] || fail "the game did not end when its window was closed"
  [ "$status" = 0 ] || fail "the game ended with status $status"
  [ -z "$(grep -F '実績' "$tmp/game.log" || true)" ] || fail "the close reported a save error"
}

touch "$tmp/started"
start_game
play_restart
close_game
echo "== played revision 1 as $(stat -c %U "$home")"

[ -f "$data/ex.dat" ] || fail "no ex.dat in the player's data folder $data"
[ "$(tr -d '\r' <"$data/ex.dat" | grep -cE '^-?[0-9]+$')" = 9 ] || fail "ex.dat does not hold 9 numbers"
[ "$data/ex.dat" -nt "$tmp/started" ] || fail "closing did not write ex.dat"
[ -f "$data/my.dat" ] || fail "the first start did not copy my.dat into $data"
cmp -s "$data/my.dat" "$root/usr/share/games/zabel2/dat/my.dat" || fail "my.dat is not the starting one"
[ -f "$config/settings.ini" ] || fail "no settings in $config"
[ "$(stat -c %U "$data/ex.dat")" = "$(stat -c %U "$home")" ] || fail "ex.dat is not the player's"
[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder is not the player's alone: $(stat -c %a "$data")"
changed=$(find "$root/usr" -newer "$tmp/started" ! -type d)
[ -z "$changed" ] || fail "the game wrote into the installed tree: $changed"

# The player's records, changed as a record and a game would change them.
printf 'PLAYER\r\n' | cat - <(tail -n +2 "$data/my.dat") >"$tmp/my.dat"
cp "$tmp/my.dat" "$data/my.dat"
printf 'the player'"'"'s result\r\n' >"$data/結果.txt"
if [ "$(id -u)" -eq 0 ]; then chown "$(id -u nobody):$(id -g nobody)" "$data/my.dat" "$data/結果.txt"; fi
cp "$data/結果.txt" "$tmp/result.txt"

# The upgrade: dpkg replaces every file of the package.
dpkg_root -i "$deb2"
grep -q 'Version: 1.0-2' <(dpkg-query --admindir="$root/var/lib/dpkg" -s zabel2) || fail "the upgrade did not install 1.0-2"
cmp "$tmp/my.dat" "$data/my.dat" || fail "the upgrade changed the player's my.dat"
cmp "$tmp/result.txt" "$data/結果.txt" || fail "the upgrade changed the player's 結果.txt"
cp "$data/ex.dat" "$tmp/ex-before.dat"

start_game
play_restart
close_game
echo "== played on after the upgrade to 1.0-2"
cmp -s "$tmp/my.dat" "$data/my.dat" || fail "the game after the upgrade lost the player's my.dat"
[ "$(tr -d '\r' <"$data/ex.dat" | grep -cE '^-?[0-9]+$')" = 9 ] || fail "ex.dat after the upgrade does not hold 9 numbers"

dpkg_root -r zabel2
[ ! -e "$exe" ] && [ ! -e "$root/usr/share/games/zabel2" ] || fail "removing the package left its files"
cmp -s "$tmp/my.dat" "$data/my.dat" && [ -f "$data/ex.dat" ] || fail "removing the package touched the player's records"

echo "installed, played as an ordinary user, records in $data; upgraded, played on, removed: records kept"
