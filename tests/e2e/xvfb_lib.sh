# Shell helpers for running the real game under Xvfb; sourced by the smoke test, the
# installed game's test (tests/install) and the measuring scripts in tools/perf.
#   start_xvfb <log>     starts Xvfb on a free display it picks itself and
#                        exports DISPLAY; sets xvfb_pid
#   stop_xvfb            ends that Xvfb
#   find_game_window <pid> <seconds>   prints the id of the game's window
#   until_true <seconds> <command...>  retries a command every 0.05 s, time-boxed

game_caption='^ザベルザベルミルト２ !!　ver1\.0$'
xvfb_pid=""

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
  local log=$1 fd number
  # Xvfb picks a free display itself and writes its number once it takes clients, so
  # any number of these can run side by side.
  local display_file
  display_file=$(mktemp "${TMPDIR:-/tmp}/zabel-display.XXXXXX")
  exec {fd}>"$display_file"
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$log" 2>&1 &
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
