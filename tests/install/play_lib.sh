# Shell helpers for the tests that play an installed game under Xvfb (sourced after
# tests/e2e/xvfb_lib.sh; they use its fail, $tmp, $wid and $game_pid):
#   play_tmp <name>      a temporary folder $tmp, removed at exit together with the
#                        game ($game_pid) and Xvfb; with ZABEL_KEEP_SHOTS=<folder>
#                        its screenshots are kept there to look at
#   error_box            prints the id of a shown error box (its caption is the
#                        application title), empty when there is none
#   play_restart         waits for the title screen to stand still, presses
#                        ＲｅＳＴＡＲＴ and waits until the new game's message and
#                        status panels show; fails when they never do

play_tmp() {
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/zabel-$1.XXXXXX")
  game_pid=""
  trap play_cleanup EXIT
}

play_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  stop_xvfb
  wait 2>/dev/null || true
  if [ -n "${ZABEL_KEEP_SHOTS:-}" ]; then cp "$tmp"/*.png "$ZABEL_KEEP_SHOTS"/ 2>/dev/null || true; fi
  rm -rf "$tmp"
}

error_box() { xdotool search --onlyvisible --name '^ザベル２$' 2>/dev/null | head -n1 || true; }

# The window's own pixels; regions are (width)x(height)+(left)+(top) of the client area.
play_shot() { import -window "$wid" "$1" 2>/dev/null; }
play_differing() { compare -metric AE "$1[$3]" "$2[$3]" null: 2>&1 || true; }

play_restart() {
  local bar message_panel status_panel still="" restarted=""
  bar=$(menu_bar_height "$wid") || fail "the window is not a menu bar over the 454x349 game area"
  message_panel=$(area_region 273x101+0+204 "$bar")
  status_panel=$(area_region 177x201+276+0 "$bar")
  # Only the picture is animated on the title screen: once the window has painted,
  # two shots agree everywhere else.
  play_shot "$tmp/title1.png"
  for _ in $(seq 50); do
    sleep 0.2
    play_shot "$tmp/title2.png"
    if [ "$(play_differing "$tmp/title1.png" "$tmp/title2.png" $message_panel)" = 0 ] &&
       [ "$(play_differing "$tmp/title1.png" "$tmp/title2.png" $status_panel)" = 0 ]; then
      still=yes
      break
    fi
    cp "$tmp/title2.png" "$tmp/title1.png"
  done
  [ -n "$still" ] || fail "the title screen's message and status panels never stand still"

  # ＲｅＳＴＡＲＴ: (276, 308) 177 x 25; its middle-left, where the caption is.
  area_click "$wid" "$bar" 364 320
  for _ in $(seq 100); do
    sleep 0.1
    play_shot "$tmp/restart.png"
    if [ "$(play_differing "$tmp/title1.png" "$tmp/restart.png" $message_panel)" != 0 ] &&
       [ "$(play_differing "$tmp/title1.png" "$tmp/restart.png" $status_panel)" != 0 ]; then
      restarted=yes
      break
    fi
  done
  [ -n "$restarted" ] || fail "pressing ＲｅＳＴＡＲＴ changed neither the message nor the status panel"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended after the restart"
  [ -z "$(error_box)" ] || fail "an error box showed after the restart (cg/start.bmp not found?)"
}
