#!/usr/bin/env bash
# Key presses queue like clicks, and a close drops them like clicks. The real
# executable under Xvfb: a game started, then 1,000 presses of B, the adventure's
# key, sent as fast as the X server takes them (one turn's reveal lasts a second, so
# nearly all of them come while a turn runs), then the window manager's close. The
# close must end the running turn and the game at once (status 0, ex.dat written),
# not after a turn for each press still waiting.
# Usage: xvfb_keys.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xdpyinfo xwininfo

game_folder e2e-keys "$game_dir"
touch -d '2001-01-01 00:00' "$game/dat/ex.dat"
touch "$tmp/started"

start_game
wid=$(find_game_window "$game_pid" 20) || fail "no window with the game's caption"
bar=$(menu_bar_height "$wid") || fail "the window is not a menu bar over the 454x349 game area"

# ＲｅＳＴＡＲＴ (276..453 x 308..333 of the game area) starts a game.
area_click "$wid" "$bar" 364 320
xdotool windowfocus --sync "$wid"
xdotool key --delay 1 --repeat 1000 b
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the key presses"

"$wm_delete" "$wid" || fail "could not ask the window to close"
# A turn may ask a question (the mysterious shop): the close runs once it is answered.
question() { xdotool search --onlyvisible --name '^確認$' 2>/dev/null | head -n1 || true; }
for ((i = 0; i < 150; ++i)); do
  kill -0 "$game_pid" 2>/dev/null || break
  q=$(question)
  [ -z "$q" ] || xdotool windowfocus --sync "$q" key Escape 2>/dev/null || true
  sleep 0.1
done
# Each press left waiting would play a turn of about a second first.
wait_game_end 1
[ -n "$status" ] || fail "the close waited behind the key presses: the game still runs 15 s after it"
[ "$status" = 0 ] || fail "the game ended with status $status"
[ "$game/dat/ex.dat" -nt "$tmp/started" ] || fail "the close did not write dat/ex.dat"
echo "1,000 presses of B, then the close: the game ended at once with status 0, ex.dat written"
