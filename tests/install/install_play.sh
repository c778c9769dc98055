#!/usr/bin/env bash
# The installed game played as a player would: install into a temporary prefix,
# start it through a link to the launcher under Xvfb, press ＲｅＳＴＡＲＴ, close the
# window the way a window manager's close box does, and install again over it.
# Checks: the restart is played (the message and status panels change, no error
# box), the game ends with status 0 and writes dat/ex.dat, and the second install
# keeps the player's my.dat, ex.dat and 結果.txt byte for byte while it replaces the
# game's own files. Last, the executable alone in an empty folder shows an error
# box instead of crashing, and opens its window once the box is answered. Usage: install_play.sh <build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
build=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
for tool in xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
. "$here/../e2e/xvfb_lib.sh"
. "$here/play_lib.sh"

play_tmp play

prefix=$tmp/prefix
game=$prefix/lib/zabel2
cmake --install "$build" --prefix "$prefix" >"$tmp/install1.log" || { cat "$tmp/install1.log"; exit 1; }

start_xvfb "$tmp/xvfb.log" || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
touch "$tmp/started"
unset WAYLAND_DISPLAY || true
export XDG_RUNTIME_DIR=$tmp/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# ex.dat is written when the window closes: make the installed one look old.
touch -d '2001-01-01 00:00' "$game/dat/ex.dat"

# Started from elsewhere through a link, as from ~/.local/bin or a menu.
mkdir "$tmp/elsewhere"
ln -s "$prefix/bin/zabel2" "$tmp/elsewhere/zabel2"
(cd "$tmp/elsewhere" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec ./zabel2) >"$tmp/game.log" 2>&1 &
game_pid=$!

wid=$(find_game_window "$game_pid" 20) || {
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window showed"
  fail "no window with the game's caption"
}

sleep 1
[ -z "$(error_box)" ] || fail "an error box showed at start (dat/ or cg/ not found?)"
play_restart
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the restart"

"$wm_delete" "$wid" || fail "could not ask the window to close"
wait_game_end 600
[ -n "$status" ] || fail "the game did not end when its window was closed"
[ "$status" = 0 ] || fail "the game ended with status $status"
[ "$game/dat/ex.dat" -nt "$tmp/started" ] || fail "closing did not write dat/ex.dat"
[ "$(tr -d '\r' <"$game/dat/ex.dat" | grep -cE '^-?[0-9]+$')" = 9 ] || fail "dat/ex.dat does not hold 9 numbers"

# The player's records, changed, and a game file that a newer build replaces.
printf 'ﾌﾟﾚｲﾔｰ\r\n' | cat - <(tail -n +2 "$game/dat/my.dat") >"$tmp/my.dat"
cp "$tmp/my.dat" "$game/dat/my.dat"
cp "$game/dat/ex.dat" "$tmp/ex.dat"
printf 'the player'"'"'s result\r\n' >"$game/結果.txt"
cp "$game/結果.txt" "$tmp/result.txt"
printf 'damaged\r\n' >"$game/dat/item.dat"

cmake --install "$build" --prefix "$prefix" >"$tmp/install2.log" || { cat "$tmp/install2.log"; exit 1; }
cmp "$tmp/my.dat" "$game/dat/my.dat" || fail "the second install changed dat/my.dat"
cmp "$tmp/ex.dat" "$game/dat/ex.dat" || fail "the second install changed dat/ex.dat"
cmp "$tmp/result.txt" "$game/結果.txt" || fail "the second install changed 結果.txt"
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
cmp "$src/data/dat/item.dat" "$game/dat/item.dat" || fail "the second install did not replace dat/item.dat"

# The executable alone in a folder without dat/ and cg/: a clear message, no crash;
# once it is answered the window opens.
mkdir "$tmp/bare"
cp "$game/zabel2" "$tmp/bare/"
(cd "$tmp/bare" && QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy exec ./zabel2) >"$tmp/game.log" 2>&1 &
game_pid=$!
box=""
end=$(( $(date +%s%N) + 60 * 1000000000 ))
while [ "$(date +%s%N)" -lt "$end" ]; do
  box=$(error_box)
  [ -n "$box" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "without dat/ and cg/ the game ended before showing a message"
  sleep 0.1
done
[ -n "$box" ] || fail "without dat/ and cg/ no error box showed"
shot_box() { import -window "$box" "$tmp/error-box.png" 2>/dev/null || true; }
shot_box
# A box found may be gone by the time the key is sent: the loop below looks again.
xdotool windowfocus "$box" key Return 2>/dev/null || true
wid=""
end=$(( $(date +%s%N) + 60 * 1000000000 ))
while [ "$(date +%s%N)" -lt "$end" ]; do
  wid=$(xdotool search --onlyvisible --name "$game_caption" 2>/dev/null | head -n1 || true)
  [ -n "$wid" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "without dat/ and cg/ the game ended after its message"
  # Each start-up file that is missing has its own box.
  b=$(error_box)
  if [ -n "$b" ]; then xdotool windowfocus "$b" key Return 2>/dev/null || true; fi
  sleep 0.1
done
[ -n "$wid" ] || fail "without dat/ and cg/ the window never opened"
kill -0 "$game_pid" 2>/dev/null || fail "without dat/ and cg/ the game ended"

echo "installed, restarted, closed with status 0, records kept across a second install;"
echo "without dat/ and cg/: an error box, then the window"
