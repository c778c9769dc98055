#!/usr/bin/env bash
# The pictures of docs/ taken from the real executable under Xvfb: the window with
# its menu bar (on the title, after a restart, with the ゲーム menu open), the message
# log after a few turns, the help and the records window. Not a test: run it by hand
# to look at the window or to renew the pictures.
# Usage: xvfb_screenshots.sh <game folder of the build> <wm_delete> <output folder>
#   ZABEL_SEED_DAT=<folder>: files copied over dat/ before the start; by default
#   screenshot_dat/ here: a made-up history.dat of 42 runs with the my.dat and ex.dat
#   that go with it, so that the records window has runs and titles to show.
set -euo pipefail
game_dir=$1
wm_delete=$2
out=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb_lib.sh"
mkdir -p "$out"

game_folder shots "$game_dir"
rm -f "$game/dat/settings.ini" "$game/dat/history.dat"
cp "${ZABEL_SEED_DAT:-$here/screenshot_dat}"/* "$game/dat/"

start_game
wid=$(find_game_window "$game_pid" 20)
bar=$(menu_bar_height "$wid")
# Without a window manager every window opens where it likes: the main window is put
# in the top-left corner so that the windows of the menu can stand beside it.
xdotool windowmove --sync "$wid" 0 0
sleep 0.5

shot() { import -window "$1" "$2" 2>/dev/null; }
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
# Waits for the window of that name, shoots it and closes it again.
shoot_window() {
  local name=$1 file=$2 w=""
  until_true 5 test -n "$(window_named "$name")"
  w=$(window_named "$name")
  xdotool windowmove --sync "$w" 470 0
  sleep 0.6
  shot "$w" "$file"
  "$wm_delete" "$w"
  sleep 0.3
}

shot "$wid" "$out/window-title.png"
area_click "$wid" "$bar" 364 320  # ＲｅＳＴＡＲＴ
sleep 1.5
shot "$wid" "$out/window-restart.png"
for _ in 1 2 3 4 5 6; do
  xdotool windowfocus --sync "$wid" key b
  sleep 2.5
done
shot "$wid" "$out/window-game.png"

# The ゲーム menu, open: the whole screen's corner, the menu lies outside the window.
xdotool windowfocus --sync "$wid" key alt+g
sleep 0.6
import -window root -crop 470x400+0+0 "$out/window-menu.png" 2>/dev/null
xdotool key Escape
sleep 0.3

xdotool windowfocus --sync "$wid" key ctrl+l
shoot_window '^メッセージ履歴 - ' "$out/message-log.png"
xdotool windowfocus --sync "$wid" key F1
shoot_window '^遊び方 - ' "$out/help.png"
xdotool windowfocus --sync "$wid" key ctrl+r
shoot_window '^記録 - ' "$out/records.png"

"$wm_delete" "$wid"
until_true 10 bash -c "! kill -0 $game_pid 2>/dev/null" || true
echo "pictures in $out:"
ls "$out"
