set -uo pipefail
here=/work/wt/ui/tests/e2e
. "$here/xvfb_lib.sh"
game_folder e2e-max /work/wt/ui/build/game
start_xvfb "$tmp/xvfb.log"
openbox >/dev/null 2>&1 &
ob=$!
sleep 1
(cd "$tmp" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$game/zabel2") >"$tmp/game.log" 2>&1 &
game_pid=$!
wid=$(find_game_window "$game_pid" 20)
sleep 1
xprop -id "$wid" _MOTIF_WM_HINTS _NET_WM_ALLOWED_ACTIONS
kill $ob
