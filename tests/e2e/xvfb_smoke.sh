#!/usr/bin/env bash
# The real executable under a real X server: copied with dat/ and cg/ into a
# temporary game folder, started, its window found by its caption and measured (the
# menu bar over the 454 x 349 game area), ＲｅＳＴＡＲＴ and the adventure button
# clicked, a turn played by its shortcut, the help opened by F1, the window closed the
# way a window manager closes it. It must end with status 0 having written dat/ex.dat,
# the history of the run's messages and the window's place in dat/settings.ini.
# Usage: xvfb_smoke.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
for tool in xdotool xdpyinfo xwininfo import compare convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
. "$here/xvfb_lib.sh"

game_folder e2e-smoke "$game_dir"
touch -d '2001-01-01 00:00' "$game/dat/ex.dat"
touch "$tmp/started"

start_game

wid=$(find_game_window "$game_pid" 20) || fail "no window with the game's caption"
size=$(xwininfo -id "$wid" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}')
bar=$(menu_bar_height "$wid") || fail "the window's client area is $size, not a menu bar over 454x349"

# Regions of the game area, (width)x(height)+(left)+(top), as regions of the window.
message_panel=$(area_region 273x101+0+204 "$bar")
status_panel=$(area_region 177x201+276+0 "$bar")
menu_bar=454x${bar}+0+0
shot() { import -window "$wid" "$1" 2>/dev/null; }
differs() { [ "$(compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1 || true)" != 0 ]; }
# Waits until the region differs from the picture `before`, time-boxed.
changed() {
  local before=$1 region=$2 after=$3 i
  for i in $(seq 60); do
    sleep 0.1
    shot "$after"
    differs "$before" "$after" "$region" && return 0
  done
  return 1
}
# An error box carries the application title.
error_box() { xdotool search --onlyvisible --name '^ザベル２$' 2>/dev/null | head -n1 || true; }

sleep 0.3
[ -z "$(error_box)" ] || fail "an error box showed at start"
shot "$tmp/title.png"

# The menu bar is drawn: more than one colour in it.
[ "$(convert "$tmp/title.png[$menu_bar]" -format %k info:)" -gt 1 ] || fail "the menu bar is blank"

# ＲｅＳＴＡＲＴ: 276..453 x 308..333 of the game area.
area_click "$wid" "$bar" 364 320
changed "$tmp/title.png" "$status_panel" "$tmp/restart.png" || fail "ＲｅＳＴＡＲＴ did not start a game"
sleep 0.5
shot "$tmp/restart.png"

# The adventure button: 276..453 x 204..237. Its message is revealed in about a second.
area_click "$wid" "$bar" 364 220
changed "$tmp/restart.png" "$message_panel" "$tmp/turn.png" || fail "the adventure button played no turn"
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the turn"
[ -z "$(error_box)" ] || fail "an error box showed during the game"

# B, the adventure's shortcut, plays the next turn as the click did.
shot "$tmp/turn.png"
xdotool windowfocus --sync "$wid" key b
changed "$tmp/turn.png" "$message_panel" "$tmp/turn2.png" || fail "the shortcut B played no turn"
sleep 2
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the second turn"

# F1 opens the help in a window of its own; the game window stays.
xdotool windowfocus --sync "$wid" key F1
until_true 5 test -n "$(xdotool search --onlyvisible --name '^遊び方 - ' 2>/dev/null | head -n1)" ||
  fail "F1 did not open the help"

"$wm_delete" "$wid" || fail "could not ask the window to close"
wait_game_end 100
[ -n "$status" ] || fail "the game did not end within 10 s of the close request"
[ "$status" = 0 ] || fail "the game ended with status $status"
[ "$game/dat/ex.dat" -nt "$tmp/started" ] || fail "closing did not write dat/ex.dat"
[ "$(grep -cE $'^-?[0-9]+\r$' "$game/dat/ex.dat")" = 9 ] || fail "dat/ex.dat does not hold 9 number lines"
[ "$game/dat/settings.ini" -nt "$tmp/started" ] && grep -qE '^x=-?[0-9]+' "$game/dat/settings.ini" || fail "closing did not keep the window's place in dat/settings.ini"
echo "window of a ${bar} px menu bar over 454x349 found, restarted, a turn played by click and one by B," \
  "help opened by F1, closed by WM_DELETE_WINDOW with status 0, ex.dat and settings.ini written"
