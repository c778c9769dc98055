#!/usr/bin/env bash
# A saved zoom that does not fit the screen is not used: zoom=3, kept from a large
# screen, opens the window at the largest zoom that fits (×1 on 800 x 600, ×2 on
# 1280 x 1024), wholly on the screen, and the close keeps zoom=3 for a screen where it
# fits. (Before, ×3 on 800 x 600 opened a 1362 x 1101 window at (-282,-252).)
# Usage: xvfb_zoom_fits.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xwininfo xprop openbox

game_folder e2e-zoom-fits "$game_dir"
unset WAYLAND_DISPLAY QT_SCALE_FACTOR || true
wm_pid=""
trap 'kill "$wm_pid" 2>/dev/null || true; game_folder_cleanup' EXIT
report=""
for row in "800x600 454" "1280x1024 908"; do
  read -r screen width <<<"$row"
  printf '[display]\r\nzoom=3\r\n' >"$game/dat/settings.ini"
  start_xvfb "$tmp/xvfb.log" "${screen}x24" || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
  start_openbox
  (cd "$tmp" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$game/zabel2") >"$tmp/game.log" 2>&1 &
  game_pid=$!
  wid=$(find_game_window "$game_pid" 20) || fail "$screen: no window with the game's caption"
  until_true 10 sh -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q '='" || fail "$screen: no frame"
  read -r x y w h < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}')
  [ "$w" = "$width" ] || fail "$screen: the window is ${w} wide, not $width (zoom=3 kept)"
  on_screen() {
    read -r x y w h < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}')
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "${screen%x*}" ] && [ $((y + h)) -le "${screen#*x}" ]
  }
  until_true 10 on_screen || fail "$screen: the window at $x,$y ${w}x$h is not wholly on the screen"
  "$wm_delete" "$wid" || fail "could not ask the window to close"
  wait_game_end 100
  [ "${status:-}" = 0 ] || fail "$screen: the game did not end with status 0 (status '${status:-still running}')"
  tr -d '\r' <"$game/dat/settings.ini" | grep -qx 'zoom=3' || fail "$screen: the close did not keep zoom=3: $(cat "$game/dat/settings.ini")"
  report="$report $screen: ${w}x$h at $x,$y;"
  kill "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  stop_xvfb
done
echo "zoom=3 kept, started at the zoom that fits:$report"
