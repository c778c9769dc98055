#!/usr/bin/env bash
# A zoom change keeps the window where it was: closed at (732,346) at ×1 on a
# 1920 x 1080 screen, the next start at ×2 keeps the window's centre, and the start
# after that, back at ×1, opens it on the very pixel where it was at first. Openbox
# gives the window a frame; the zoom is chosen with Ctrl+2 and Ctrl+1 as a player would.
# Usage: xvfb_zoom_centre.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xwininfo xprop openbox

game_folder e2e-zoom-centre "$game_dir"
printf '[display]\r\nzoom=1\r\n[window]\r\nx=732\r\ny=346\r\n' >"$game/dat/settings.ini"
start_xvfb "$tmp/xvfb.log" 1920x1080x24 || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
unset WAYLAND_DISPLAY QT_SCALE_FACTOR || true
start_openbox
trap 'kill "$wm_pid" 2>/dev/null || true; game_folder_cleanup' EXIT

geometry() { xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'; }
zoom_saved() { tr -d '\r' <"$game/dat/settings.ini" | sed -n 's/^zoom=//p'; }
# The zoom for the next start, by its shortcut, pressed again until the settings say so.
choose_zoom() {
  local n=$1
  pick() { xdotool windowfocus --sync "$wid" key "ctrl+$n" 2>/dev/null || true; until_true 1 test "$(zoom_saved)" = "$n"; }
  until_true 20 pick || fail "Ctrl+$n did not choose ×$n"
}
# Starts the game, waits for its frame and for the place the game gives it once the
# frame is known (F1 opens the help only after every event before it), and prints
# the client area's x, y, width and height.
start_and_measure() {
  (cd "$tmp" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$game/zabel2") >"$tmp/game.log" 2>&1 &
  game_pid=$!
  wid=$(find_game_window "$game_pid" 20) || fail "no window with the game's caption"
  until_true 10 sh -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q '='" || fail "no frame"
  help_window() { xdotool search --onlyvisible --name '^遊び方 - ' 2>/dev/null | head -n1 || true; }
  open_help() { xdotool windowfocus --sync "$wid" key F1 2>/dev/null || true; until_true 1 test -n "$(help_window)"; }
  until_true 20 open_help || fail "F1 did not open the help"
  "$wm_delete" "$(help_window)" || true
}
close_game() {
  "$wm_delete" "$wid" || fail "could not ask the window to close"
  wait_game_end 100
  [ "${status:-}" = 0 ] || fail "the game did not end with status 0 (status '${status:-still running}')"
}

start_and_measure
read -r x1 y1 w1 h1 < <(geometry)
[ "$w1" = 454 ] || fail "the first start is not at ×1 (width $w1)"
choose_zoom 2
close_game
start_and_measure
read -r x2 y2 w2 h2 < <(geometry)
[ "$w2" = 908 ] || fail "the second start is not at ×2 (width $w2)"
# The centres, doubled so that they stay whole.
cx1=$((2 * x1 + w1)) cy1=$((2 * y1 + h1)) cx2=$((2 * x2 + w2)) cy2=$((2 * y2 + h2))
dx=$((cx2 - cx1)) dy=$((cy2 - cy1))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
  fail "at ×2 the window's centre moved by ($((dx / 2)),$((dy / 2))): at ×1 it was at $x1,$y1 ${w1}x$h1, at ×2 $x2,$y2 ${w2}x$h2"
choose_zoom 1
close_game
start_and_measure
read -r x3 y3 w3 _ < <(geometry)
[ "$w3" = 454 ] || fail "the third start is not at ×1 (width $w3)"
[ "$x3,$y3" = "$x1,$y1" ] || fail "back at ×1 the window is at $x3,$y3, where it was at $x1,$y1"
close_game
echo "×1 at $x1,$y1 -> ×2 at $x2,$y2 (the centre kept) -> ×1 at $x3,$y3"
