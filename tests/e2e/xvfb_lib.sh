# Shell helpers for running the real game under Xvfb; sourced by the smoke test, the
# installed game's test (tests/install) and the measuring scripts in tools/perf.
#   start_xvfb <log> [screen]  starts Xvfb (screen WxHxD, 1024x768x24 unless
#                        given) on a free display it picks itself and exports
#                        DISPLAY; sets xvfb_pid
#   stop_xvfb            ends that Xvfb
#   find_game_window <pid> <seconds>   prints the id of the game's window
#   until_true <seconds> <command...>  retries a command every 0.05 s, time-boxed
#   menu_bar_height <wid>  the height of the menu bar above the game area
#   area_click <wid> <top> <x> <y>     clicks at (x, y) of the game area below a
#                        menu bar <top> high
#   area_region <region> <top>         a WxH+X+Y region of the game area as a region
#                        of the window
#   game_folder <name> <game folder of the build>   a temporary folder $tmp with a
#                        copy of the game in $game; at exit the game, Xvfb and the
#                        folder go; fail <text> ends the script with the game's output
#   start_game           starts Xvfb and the game copied by game_folder; sets game_pid
#   wait_game_end <tenths>  waits that long at most for the game to end; sets status
#                        (empty: it still runs) and clears game_pid once it ended
#   need_tools <tool...>  ends the script with a failure naming a tool that is missing
#   start_openbox        starts Openbox on the Xvfb display and waits until it manages
#                        the screen; sets wm_pid

game_caption='^ザベルザベルミルト２ !!　ver1\.0$'
xvfb_pid=""

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
  done
}

until_true() {
  local limit=$1; shift
  local end=$(( $(date +%s%N) + limit * 1000000000 ))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

start_xvfb() {
  local log=$1 screen=${2:-1024x768x24} fd number
  # Xvfb picks a free display itself and writes its number once it takes clients, so
  # any number of these can run side by side. -noreset: a server resets when its last
  # client leaves (each xdotool call is a client), and one whose socket file another
  # server's search for a free display has meanwhile removed or replaced comes out of
  # that reset taking no more clients; without resets it keeps its listening sockets
  # (its abstract socket, which the clients try first, cannot be taken).
  local display_file
  display_file=$(mktemp "${TMPDIR:-/tmp}/zabel-display.XXXXXX")
  exec {fd}>"$display_file"
  Xvfb -displayfd "$fd" -noreset -screen 0 "$screen" -nolisten tcp >"$log" 2>&1 &
  xvfb_pid=$!
  exec {fd}>&-
  if until_true 10 test -s "$display_file" && kill -0 "$xvfb_pid" 2>/dev/null; then
    number=$(head -n1 "$display_file")
    rm -f "$display_file"
    export DISPLAY=":$number"
    return 0
  fi
  rm -f "$display_file"
  stop_xvfb
  echo "Xvfb did not start" >&2
  return 1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# The game's main window, once it is shown; empty when it did not come in time.
find_game_window() {
  local pid=$1 limit=$2 wid=""
  local end=$(( $(date +%s%N) + limit * 1000000000 ))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    wid=$(xdotool search --onlyvisible --name "$game_caption" 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && { echo "$wid"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

# The window is the menu bar over the 454 x 349 game area. Prints the menu bar's
# height; fails when the window is not 454 wide or not the game area plus a bar of
# a menu bar's height.
menu_bar_height() {
  local size w h
  size=$(xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w " " h}')
  w=${size% *}
  h=${size#* }
  [ "$w" = 454 ] || return 1
  [ "$h" -ge $((349 + 12)) ] && [ "$h" -le $((349 + 60)) ] || return 1
  echo $((h - 349))
}

area_click() {
  xdotool mousemove --window "$1" "$3" $(($4 + $2)) click 1
}

area_region() {
  local region=$1 top=$2 size=${1%%+*} rest=${1#*+}
  echo "$size+${rest%%+*}+$((${rest#*+} + top))"
}

game_folder() {
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/zabel-$1.XXXXXX")
  game_pid=""
  trap game_folder_cleanup EXIT
  game=$tmp/game
  mkdir "$game"
  cp "$2/zabel2" "$game/"
  cp -r "$2/dat" "$2/cg" "$game/"
}

game_folder_cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$tmp"
}

fail() {
  echo "FAIL: $*"
  if [ -f "$tmp/game.log" ]; then echo "--- the game's output:"; cat "$tmp/game.log"; fi
  # A game still running when a state never came: where each of its threads stands
  # (a hang and a lost input look alike from outside).
  if [ -n "${game_pid:-}" ] && kill -0 "$game_pid" 2>/dev/null && command -v gdb >/dev/null; then
    echo "--- the game's threads:"
    timeout 60 gdb -p "$(pgrep -P "$game_pid" -x zabel2 || echo "$game_pid")" -batch -nx \
      -ex 'set pagination off' -ex 'thread apply all bt 30' \
      -ex 'frame function main' -ex 'print form.session_.gate_' -ex 'print form.session_.enabled_' \
      -ex 'print form.session_.shown_' 2>&1 | grep -v '^\[New LWP' || true
  fi
  exit 1
}

start_game() {
  start_xvfb "$tmp/xvfb.log" || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
  unset WAYLAND_DISPLAY || true
  (cd "$tmp" && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$game/zabel2") >"$tmp/game.log" 2>&1 &
  game_pid=$!
}

wait_game_end() {
  status=""
  local i
  for ((i = 0; i < $1; ++i)); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      set +e; wait "$game_pid"; status=$?; set -e
      game_pid=""
      return 0
    fi
    sleep 0.1
  done
}

start_openbox() {
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  wm_pid=$!
  until_true 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "Openbox did not start"
}
