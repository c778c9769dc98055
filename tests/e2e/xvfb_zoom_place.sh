#!/usr/bin/env bash
# At ×2 the window comes back to the very pixel where it was closed. A window manager
# with a frame of an odd number of pixels (Openbox: a 1 px border) and a kept place
# that no longer fits the screen, so that the game has to place its window again once
# the frame is known: three starts in a row put it on the same pixel, and the place
# kept in the settings stays as it was.
# Usage: xvfb_zoom_place.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xwininfo xprop openbox

game_folder e2e-zoom-place "$game_dir"
# Far right and low on a 1280 x 1024 screen: at ×2 (640 x 512 of the toolkit's pixels)
# the window is moved back onto the screen, once before its frame is known and once after.
printf '[display]\r\nzoom=2\r\n[window]\r\nx=300\r\ny=250\r\n' >"$game/dat/settings.ini"
start_xvfb "$tmp/xvfb.log" 1280x1024x24 || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
unset WAYLAND_DISPLAY QT_SCALE_FACTOR || true
start_openbox
trap 'kill "$wm_pid" 2>/dev/null || true; game_folder_cleanup' EXIT

help_window() { xdotool search --onlyvisible --name '^遊び方 - ' 2>/dev/null | head -n1 || true; }
# F1 until the help shows: once it does, the game has handled every event before it,
# so its window is where the game put it.
open_help() {
  xdotool windowfocus --sync "$wid" key F1 2>/dev/null || true
  until_true 1 test -n "$(help_window)"
}
place() { xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x "," y}'; }
saved() { tr -d '\r' <"$game/dat/settings.ini" | awk -F= '/^x=/ {x=$2} /^y=/ {y=$2} END {print x "," y}'; }

first="" kept=""
for start in 1 2 3; do
  (cd "$tmp" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$game/zabel2") >"$tmp/game.log" 2>&1 &
  game_pid=$!
  wid=$(find_game_window "$game_pid" 20) || fail "start $start: no window with the game's caption"
  until_true 10 sh -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q '='" || fail "start $start: no frame"
  until_true 20 open_help || fail "start $start: F1 did not open the help"
  [ "$(xwininfo -id "$wid" | awk '/^ *Width:/ {print $2}')" = 908 ] || fail "start $start: the window is not at ×2"
  if [ -z "$first" ]; then
    first=$(place)
  else
    at_first() { [ "$(place)" = "$first" ]; }
    until_true 10 at_first || fail "start $start: the window is at $(place), where the first start put it at $first"
  fi
  "$wm_delete" "$(help_window)" || true
  "$wm_delete" "$wid" || fail "could not ask the window to close"
  wait_game_end 100
  [ "${status:-}" = 0 ] || fail "start $start: the game did not end with status 0 (status '${status:-still running}')"
  if [ -n "$kept" ] && [ "$(saved)" != "$kept" ]; then fail "start $start: the kept place went from $kept to $(saved)"; fi
  kept=$(saved)
done
echo "three starts at ×2 under a 1 px frame, each at $first; the kept place stays at $kept"
