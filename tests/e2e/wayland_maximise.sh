#!/usr/bin/env bash
# The game as a Wayland client: the real executable under weston's headless backend
# (its own XDG_RUNTIME_DIR and socket, no X display), with a test driver loaded by
# LD_PRELOAD (tests/support/wayland_driver.cpp) as the player's hand, since a
# headless compositor has no seat: a turn played, the maximise of the toolkit's
# title bar button, the button again, full screen and back, then the title bar's
# close. The game must
# live through the maximise (a compositor ends a client whose window does not take
# the maximised size), end with status 0 having written dat/ex.dat and
# dat/settings.ini, and keep the place saved under X11 in the settings, since a
# Wayland window does not know its place.
# Usage: wayland_maximise.sh <game folder of the build> <driver library>.
# Exit 77: weston is not installed or cannot run here.
set -euo pipefail
game_dir=$1
driver=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
command -v weston >/dev/null || { echo "weston is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"

game_folder wayland-maximise "$game_dir"
weston_pid=""
stop_weston() {
  if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; fi
  game_folder_cleanup
}
trap stop_weston EXIT

runtime=$tmp/runtime
mkdir -m 700 "$runtime"
socket=wayland-zabel
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=$socket --idle-time=0 \
  >"$tmp/weston.log" 2>&1 &
weston_pid=$!
if ! until_true 20 test -S "$runtime/$socket" || ! kill -0 "$weston_pid" 2>/dev/null; then
  echo "weston cannot run here: skipped"
  cat "$tmp/weston.log"
  exit 77
fi

# The place of the last close under X11.
printf '[window]\r\nx=123\r\ny=45\r\n' >"$game/dat/settings.ini"
touch -d '2001-01-01 00:00' "$game/dat/ex.dat" "$game/dat/settings.ini"
touch "$tmp/started"

(cd "$tmp" && exec env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=$socket \
   SDL_AUDIODRIVER=dummy LD_PRELOAD="$driver" "$game/zabel2") >"$tmp/game.log" 2>&1 &
game_pid=$!
# The driver waits for each state it needs; the limit only ends a hang.
wait_game_end 600
if [ -z "$status" ]; then
  echo "--- weston's output:"; cat "$tmp/weston.log"
  fail "the game still runs 60 s after its start"
fi
for step in "a turn was played" "the window is maximised" "painted maximised" "the window is back to its size" \
            "the window is full screen" "painted full screen" "the window is back from full screen" \
            "close requested"; do
  grep -qx "driver: $step" "$tmp/game.log" || fail "the driver never got to: $step"
done
[ "$status" = 0 ] || fail "the game ended with status $status"
[ "$game/dat/ex.dat" -nt "$tmp/started" ] || fail "the close did not write dat/ex.dat"
[ "$game/dat/settings.ini" -nt "$tmp/started" ] || fail "the close did not write dat/settings.ini"
grep -q '^x=123' "$game/dat/settings.ini" && grep -q '^y=45' "$game/dat/settings.ini" ||
  fail "the close under Wayland wrote over the X11 place: $(tr -d '\r' <"$game/dat/settings.ini" | tr '\n' ' ')"
echo "under Wayland a turn, a maximise and back, full screen and back, then the close: status 0, ex.dat and settings.ini written, the X11 place kept"
