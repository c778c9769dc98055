#!/usr/bin/env bash
# The window's frame as the window manager is told of it, and a menu item that needs
# the desktop. The real executable under Xvfb, started with no program on its PATH
# (so no file manager can be found):
# - the window is of fixed size and its hints allow no resizing and no maximising
#   (only a close box on the title bar);
# - ゲームのフォルダを開く (Ctrl+O) then says where the folder is, in a box, and the
#   game goes on.
# Usage: xvfb_window.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xdpyinfo xwininfo xprop

game_folder e2e-window "$game_dir"
start_xvfb "$tmp/xvfb.log" || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
unset WAYLAND_DISPLAY || true
(cd "$tmp" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy PATH=/nonexistent "$game/zabel2") >"$tmp/game.log" 2>&1 &
game_pid=$!
wid=$(find_game_window "$game_pid" 20) || fail "no window with the game's caption"
menu_bar_height "$wid" >/dev/null || fail "the window is not a menu bar over the 454x349 game area"

# _MOTIF_WM_HINTS: flags, functions, decorations. Functions: resize 2, maximise 16;
# decorations: resize handles 4, maximise 64. The game writes them just after it is shown.
no_resizing() {
  local hints
  hints=$(xprop -id "$wid" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$hints" ] || return 1
  IFS=, read -r flags functions decorations _ <<<"$hints"
  (( (flags & 3) == 3 && (functions & (2 | 16)) == 0 && (decorations & (4 | 64)) == 0 ))
}
until_true 5 no_resizing || fail "the window's hints allow resizing or maximising: $(xprop -id "$wid" _MOTIF_WM_HINTS)"
sizes=$(xprop -id "$wid" WM_NORMAL_HINTS)
min=$(sed -n 's/.*minimum size: //p' <<<"$sizes")
max=$(sed -n 's/.*maximum size: //p' <<<"$sizes")
[ -n "$min" ] && [ "$min" = "$max" ] || fail "the window is not of fixed size: $sizes"

box() { xdotool search --onlyvisible --name '^ザベル２$' 2>/dev/null | head -n1 || true; }
[ -z "$(box)" ] || fail "a box showed at start"
# A key sent right after the focus moved may come before the toolkit takes the window
# as active and be lost: pressed again until the box shows.
open_folder() {
  xdotool windowfocus --sync "$wid" key ctrl+o
  until_true 1 test -n "$(box)"
}
until_true 10 open_folder || fail "ゲームのフォルダを開く with no file manager showed no box"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
"$wm_delete" "$(box)" || true
"$wm_delete" "$wid" || fail "could not ask the window to close"
wait_game_end 100
[ "${status:-}" = 0 ] || fail "the game did not end with status 0 (status '${status:-still running}')"
echo "fixed size ($min), hints with no resizing or maximising; Ctrl+O with no file manager: the folder's box"
