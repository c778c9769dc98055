set -euo pipefail
here=/work/wt/ui/tests/e2e
. "$here/xvfb_lib.sh"
game_folder e2e-zoom /work/wt/ui/build/game
printf '[display]\nzoom=2\n' > "$game/dat/settings.ini"
start_xvfb "$tmp/xvfb.log"; openbox >/dev/null 2>&1 & sleep 1
for i in 1 2 3 4 5; do
  (cd "$tmp" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$game/zabel2") >"$tmp/game.log" 2>&1 &
  game_pid=$!
  wid=$(find_game_window "$game_pid" 20)
  sleep 0.5
  xwininfo -id "$wid" | grep -E "Absolute|Width|Height" | tr '\n' ' '; echo
  /work/wt/ui/build/tests/wm_delete "$wid"; wait_game_end 50
  grep -E "^(x|y)=" "$game/dat/settings.ini" | tr '\n' ' '; echo
done
