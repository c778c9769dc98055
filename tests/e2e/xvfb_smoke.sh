#!/usr/bin/env bash
# The real executable under a real X server: copied with dat/ and cg/ into a
# temporary game folder, started, its window found by its caption and measured (the
# menu bar over the 454 x 349 game area), ＲｅＳＴＡＲＴ and the adventure button
# clicked, the help opened by F1, a turn played by its shortcut, the window closed the
# way a window manager closes it. It must end with status 0 having written dat/ex.dat,
# the history of the run's messages and the window's place in dat/settings.ini.
# Each step waits for the state it needs, never for a time (the limits only end a
# hang): keys typed while a turn reveals wait and work once it is over, so the help
# that F1 opens after a turn is also the sign that the turn has ended.
# Usage: xvfb_smoke.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xdpyinfo xwininfo import compare convert

game_folder e2e-smoke "$game_dir"
touch -d '2001-01-01 00:00' "$game/dat/ex.dat"
touch "$tmp/started"

start_game

wid=$(find_game_window "$game_pid" 20) || fail "no window with the game's caption"
size=$(xwininfo -id "$wid" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}')
bar=$(menu_bar_height "$wid") || fail "the window's client area is $size, not a menu bar over 454x349"
# On the right of the screen, clear of the help, which opens at the left (or beside
# the game), so the screenshots of the game window show the game alone.
xdotool windowmove --sync "$wid" 560 0

# Regions of the game area, (width)x(height)+(left)+(top), as regions of the window.
message_panel=$(area_region 273x101+0+204 "$bar")
status_panel=$(area_region 177x201+276+0 "$bar")
menu_bar=454x${bar}+0+0
shot() { import -window "$wid" "$1" 2>/dev/null; }
differs() { [ "$(compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1 || true)" != 0 ]; }
# Waits until the region differs from the picture `before`.
changed() {
  local before=$1 region=$2 after=$3
  local end=$(( $(date +%s%N) + 60 * 1000000000 ))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    shot "$after"
    differs "$before" "$after" "$region" && return 0
    sleep 0.1
  done
  return 1
}
# An error box carries the application title.
error_box() { xdotool search --onlyvisible --name '^ザベル２$' 2>/dev/null | head -n1 || true; }
# The question a turn may ask (the mysterious shop's): while it is open it takes the keys.
question_box() { xdotool search --onlyvisible --name '^確認$' 2>/dev/null | head -n1 || true; }
help_window() { xdotool search --onlyvisible --name '^遊び方 - ' 2>/dev/null | head -n1 || true; }
# Answers the question of a turn, if one is open, with its default button: true if
# there was one.
answer_question() {
  local q
  q=$(question_box)
  [ -n "$q" ] || return 1
  xdotool windowfocus --sync "$q" key Return 2>/dev/null || true
  until_true 60 test -z "$(question_box)" || fail "the turn's question did not close"
}
# F1 on the game window, then waits for the help: it opens once the turn that runs is
# over. A question of the turn is answered and F1 pressed again (the question took it).
open_help() {
  local end=$(( $(date +%s%N) + 120 * 1000000000 ))
  xdotool windowfocus --sync "$wid" key F1
  while [ "$(date +%s%N)" -lt "$end" ]; do
    [ -n "$(help_window)" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    if answer_question; then xdotool windowfocus --sync "$wid" key F1; fi
    sleep 0.05
  done
  return 1
}

sleep 0.3
[ -z "$(error_box)" ] || fail "an error box showed at start"
shot "$tmp/title.png"

# The menu bar is drawn: more than one colour in it.
[ "$(convert "$tmp/title.png[$menu_bar]" -format %k info:)" -gt 1 ] || fail "the menu bar is blank"

# ＲｅＳＴＡＲＴ: 276..453 x 308..333 of the game area. The status panel is drawn once
# the restart is over, with the message panel it sets.
area_click "$wid" "$bar" 364 320
changed "$tmp/title.png" "$status_panel" "$tmp/restart.png" || fail "ＲｅＳＴＡＲＴ did not start a game"

# The adventure button: 276..453 x 204..237. Its message is revealed in about a second.
area_click "$wid" "$bar" 364 220
changed "$tmp/restart.png" "$message_panel" "$tmp/turn.png" || fail "the adventure button played no turn"

# F1 opens the help in a window of its own, once the turn is over; the game window stays.
open_help || fail "F1 did not open the help"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the turn"
[ -z "$(error_box)" ] || fail "an error box showed during the game"

# B, the adventure's shortcut, plays the next turn as the click did.
# A key sent right after the focus moves back from the help may be lost under Xvfb, and
# a question of the turn takes the keys: until the message panel changes, the question
# is answered and B pressed again every five seconds (a second turn is no harm here).
shot "$tmp/turn.png"
played_by_b() {
  local end=$(( $(date +%s%N) + 60 * 1000000000 )) next=0
  while [ "$(date +%s%N)" -lt "$end" ]; do
    if [ "$(date +%s%N)" -ge "$next" ]; then
      answer_question || xdotool windowfocus --sync "$wid" key b
      next=$(( $(date +%s%N) + 5 * 1000000000 ))
    fi
    shot "$tmp/turn2.png"
    differs "$tmp/turn.png" "$tmp/turn2.png" "$message_panel" && return 0
    sleep 0.1
  done
  return 1
}
played_by_b || fail "the shortcut B played no turn"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended during the second turn"

# The close ends the turn's reveal at once; a question still open is answered first.
"$wm_delete" "$wid" || fail "could not ask the window to close"
for _ in $(seq 600); do
  wait_game_end 1
  [ -z "$status" ] || break
  answer_question || true
done
[ -n "$status" ] || fail "the game did not end within 60 s of the close request"
[ "$status" = 0 ] || fail "the game ended with status $status"
[ "$game/dat/ex.dat" -nt "$tmp/started" ] || fail "closing did not write dat/ex.dat"
[ "$(grep -cE $'^-?[0-9]+\r$' "$game/dat/ex.dat")" = 9 ] || fail "dat/ex.dat does not hold 9 number lines"
[ "$game/dat/settings.ini" -nt "$tmp/started" ] && grep -qE '^x=-?[0-9]+' "$game/dat/settings.ini" || fail "closing did not keep the window's place in dat/settings.ini"
echo "window of a ${bar} px menu bar over 454x349 found, restarted, a turn played by click, help opened by F1" \
  "once it was over, a turn played by B, closed by WM_DELETE_WINDOW with status 0, ex.dat and settings.ini written"
