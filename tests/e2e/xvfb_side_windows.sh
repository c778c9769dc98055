#!/usr/bin/env bash
# The log, records and help windows under a window manager, opened by their shortcuts:
# each lies wholly on the screen, and where the screen has room beside the game window
# (1024 x 768 at ×1, 1920 x 1080 at ×2) it covers none of it, so the buttons and the
# status labels stay in sight; at ×2 on 1024 x 768, where no side has room, they still
# lie wholly on the screen. (Before: 記録 at ×2 on 1920 x 1080 was 1122 x 1305 at
# (0,0), 225 px below the screen; at ×1 on 1024 x 768 each covered the status panel
# and all four buttons; at ×2 on 1024 x 768 記録's close box was off the screen.)
# Closed and opened again, each comes back to the pixel; none of them was moved, so no
# place of theirs is kept at the close. With ZABEL_SCREENSHOTS set, the screen with all
# three open.
# Usage: xvfb_side_windows.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xwininfo xprop openbox

game_folder e2e-side-windows "$game_dir"
unset WAYLAND_DISPLAY QT_SCALE_FACTOR || true
wm_pid=""
trap 'kill "$wm_pid" 2>/dev/null || true; game_folder_cleanup' EXIT
# A window's frame: x y width height, from its client area and the frame's extents.
frame_of() {
  local id=$1 l r t b
  read -r l r t b < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  xwininfo -id "$id" | awk -v l="${l:-0}" -v r="${r:-0}" -v t="${t:-0}" -v b="${b:-0}" \
    '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2}
     END {print x - l, y - t, w + l + r, h + t + b}'
}
report=""
declare -A first
for row in "1024x768 1 beside" "1920x1080 2 beside" "1024x768 2 anywhere"; do
  read -r screen zoom where <<<"$row"
  sw=${screen%x*} sh=${screen#*x}
  printf '[display]\r\nzoom=%s\r\n' "$zoom" >"$game/dat/settings.ini"
  start_xvfb "$tmp/xvfb.log" "${screen}x24" || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
  start_openbox
  (cd "$tmp" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$game/zabel2") >"$tmp/game.log" 2>&1 &
  game_pid=$!
  wid=$(find_game_window "$game_pid" 20) || fail "$screen: no window with the game's caption"
  until_true 10 sh -c "xprop -id $wid _NET_FRAME_EXTENTS | grep -q '='" || fail "$screen: no frame"
  for side in "ctrl+l ^メッセージ" "F1 ^遊び方 - " "ctrl+r ^記録 - "; do
    key=${side%% *} name=${side#* }
    find_side() { xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1 || true; }
    open_side() { xdotool windowfocus --sync "$wid" key "$key" 2>/dev/null || true; until_true 1 test -n "$(find_side)"; }
    until_true 20 open_side || fail "$screen: $key opened no window named $name"
    sid=$(find_side)
    until_true 10 sh -c "xprop -id $sid _NET_FRAME_EXTENTS | grep -q '='" || fail "$screen: $name has no frame"
    # Once the game placed it again for the frame the window manager told it.
    placed() {
      read -r x y w h < <(frame_of "$sid")
      read -r gx gy gw gh < <(frame_of "$wid")
      [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] &&
        { [ "$where" = anywhere ] || [ $((x + w)) -le "$gx" ] || [ "$x" -ge $((gx + gw)) ] || [ $((y + h)) -le "$gy" ] || [ "$y" -ge $((gy + gh)) ]; }
    }
    until_true 5 placed ||
      fail "$screen at ×$zoom: $name at $x,$y ${w}x$h is off the screen or covers the game window at $gx,$gy ${gw}x$gh"
    report="$report $screen ×$zoom $key: ${w}x$h at $x,$y;"
    first[$key]="$x $y $w $h"
  done
  if [ -n "${ZABEL_SCREENSHOTS:-}" ]; then
    import -window root "$ZABEL_SCREENSHOTS/screenshot-side-windows-$screen-x$zoom.png" 2>/dev/null || true
  fi
  close_sides() {
    for id in $(xdotool search --onlyvisible --name '^(メッセージ|遊び方 - |記録 - )' 2>/dev/null); do "$wm_delete" "$id" || true; done
    until_true 10 sh -c "! xdotool search --onlyvisible --name '^(メッセージ|遊び方 - |記録 - )' >/dev/null 2>&1" ||
      fail "$screen at ×$zoom: a window of the menu did not close"
  }
  close_sides
  # Opened again (not moved): each comes back where it was, to the pixel.
  for side in "ctrl+l ^メッセージ" "F1 ^遊び方 - " "ctrl+r ^記録 - "; do
    key=${side%% *} name=${side#* }
    until_true 20 open_side || fail "$screen: $key opened no window named $name again"
    sid=$(find_side)
    at_first() { [ "$(frame_of "$sid")" = "${first[$key]}" ]; }
    until_true 5 at_first ||
      fail "$screen at ×$zoom: $name opened again at $(frame_of "$sid") (x y width height), first at ${first[$key]}"
  done
  close_sides
  "$wm_delete" "$wid" || fail "could not ask the window to close"
  wait_game_end 100
  [ "${status:-}" = 0 ] || fail "$screen: the game did not end with status 0 (status '${status:-still running}')"
  # Nobody moved them: no place of theirs is kept for the next start.
  if grep -q '^\[window_' "$game/dat/settings.ini"; then
    fail "$screen at ×$zoom: places kept though no window was moved: $(grep -A2 '^\[window_' "$game/dat/settings.ini" | tr -d '\r' | tr '\n' ' ')"
  fi
  kill "$wm_pid" 2>/dev/null || true
  wait "$wm_pid" 2>/dev/null || true
  stop_xvfb
done
echo "beside the game and on the screen:$report"
