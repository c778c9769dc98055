#!/usr/bin/env bash
# A close request from the window manager while a box of the game is open is not
# lost: the toolkit alone drops it (the box blocks the window), the game runs it as
# soon as the box is answered. The real executable under Xvfb: ＲｅＳＴＡＲＴ twice, so
# that the second one asks; the close box while it asks; then the answer No. The
# game must stay while the question is open and end, status 0, ex.dat written, once
# it is answered.
# Usage: xvfb_close.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xdpyinfo import convert

game_folder e2e-close "$game_dir"
touch -d '2001-01-01 00:00' "$game/dat/ex.dat"
touch "$tmp/started"

start_game
wid=$(find_game_window "$game_pid" 20) || fail "no window with the game's caption"
question() { xdotool search --onlyvisible --name '^確認$' 2>/dev/null | head -n1 || true; }

bar=$(menu_bar_height "$wid") || fail "the window is not a menu bar over the 454x349 game area"
# A game shows the days left in the days label (0,172 273x14 of the game area) in
# magenta, which no picture of the game holds; the title shows none. (A change from a
# shot of the title would also see the title's own late first paint on a loaded
# machine, and take it for the game's start.)
days_region=$(area_region 273x14+0+172 "$bar")
days_shown() {
  [ "$(import -window "$wid" -crop "$days_region" png:- 2>/dev/null |
       convert png:- -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' -format '%[fx:maxima]' info:)" = 1 ]
}

# ＲｅＳＴＡＲＴ (276..453 x 308..333 of the game area): the first starts a game (the
# days label shows it), the second asks. Each waits for its state; the limits only
# end a hang.
# The click waits for the button to be drawn, as a player's would.
restart_region=$(area_region 177x25+276+308 "$bar")
restart_drawn() { [ "$(import -window "$wid" -crop "$restart_region" png:- 2>/dev/null | convert png:- -format '%k' info:)" -gt 2 ]; }
until_true 60 restart_drawn || fail "the window never drew ＲｅＳＴＡＲＴ"
! days_shown || fail "the title shows days"
area_click "$wid" "$bar" 364 320
until_true 60 days_shown || fail "the first ＲｅＳＴＡＲＴ did not start a game"
area_click "$wid" "$bar" 364 320
until_true 60 test -n "$(question)" || fail "the second ＲｅＳＴＡＲＴ did not ask"

"$wm_delete" "$wid" || fail "could not ask the window to close"
sleep 0.8
kill -0 "$game_pid" 2>/dev/null || fail "the game ended while its question was open"
[ -n "$(question)" ] || fail "the question went away by itself"

# いいえ: the game would go on, but the close was asked for. A key sent right after the
# focus moved may come before the toolkit takes the box as active and be lost: sent
# again while the question stays.
answer_no() {
  local box
  box=$(question)
  [ -n "$box" ] || return 0
  xdotool windowfocus --sync "$box" key Escape 2>/dev/null || true
  until_true 1 test -z "$(question)"
}
until_true 30 answer_no || fail "Escape did not answer the question"
wait_game_end 600
[ -n "$status" ] || fail "the close made during the question was lost: the game still runs 60 s after the answer"
[ "$status" = 0 ] || fail "the game ended with status $status"
[ "$game/dat/ex.dat" -nt "$tmp/started" ] || fail "the close did not write dat/ex.dat"
echo "a close made while the question was open ran once it was answered: status 0, ex.dat written"
