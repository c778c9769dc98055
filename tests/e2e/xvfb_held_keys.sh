#!/usr/bin/env bash
# A held key plays once, at any repeat rate. The real executable under Xvfb with the
# server's own auto-repeat (xset r rate), B (the adventure's key) held down by
# xdotool keydown and let go by keyup, the way a player holds it. The turns are
# counted from what the game shows: every turn changes the days left ("死ぬまで
# 後:365日"), so the label's text is sampled while the key is held and after; once
# it is let go, ＲｅＳＴＡＲＴ is clicked, which waits behind every turn still in
# line, and the count ends when the label shows 365 days again. A turn shows one or
# two changes (its charge of days, refreshed while its message is shown, then what
# its event did to the days), so n turns show n to 2n changes, and more than 2n
# changes are more turns than n.
#   rate  hold  how                                   turns
#   100   10.5  held from a quiet game                 1
#   25    10    held from a quiet game                 1
#   100   6     pressed once, then held during its     2
#               turn's reveal
#   100   7     held while the focus goes to a box     1
#               (the about box) and back after its close
# A turn may meet the mysterious shop, whose question (a box titled 確認, as the
# restart's) takes the focus and the keys held meanwhile, and while it is up a click
# on the game is refused: the test answers it いいえ as a player would, and a row
# whose turns met it says nothing of held keys and is played again from a new game.
# Usage: xvfb_held_keys.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xdpyinfo xwininfo xset import convert

game_folder e2e-held-keys "$game_dir"
start_game
wid=$(find_game_window "$game_pid" 20) || fail "no window with the game's caption"
bar=$(menu_bar_height "$wid") || fail "the window is not a menu bar over the 454x349 game area"

# The days label (0,172 273x17 of the game area, magenta text over the picture): its
# text alone, as a mask of its magenta pixels (no picture of the game has that
# colour), so that a new picture behind it is no change; the label's lowest rows
# touch the map label's and are left out.
days_region=$(area_region 273x14+0+172 "$bar")
days_text() {
  import -window "$wid" -crop "$days_region" png:- 2>/dev/null |
    convert png:- -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' gray:- | md5sum | cut -c1-32
}
restart() { area_click "$wid" "$bar" 364 320; }
focus_game() { xdotool windowfocus --sync "$wid"; }
# ＲｅＳＴＡＲＴ asks first once a game was played; Enter says はい.
question() { xdotool search --onlyvisible --name '^確認$' 2>/dev/null | head -n1 || true; }
answer_yes() {
  local q
  q=$(question)
  [ -z "$q" ] || xdotool windowfocus --sync "$q" key Return 2>/dev/null || true
}

# The title shows no days; the game that ＲｅＳＴＡＲＴ starts shows 365.
title_days=$(days_text)
restart
focus_game
start_days=""
for ((i = 0; i < 400 && ${#start_days} == 0; ++i)); do
  d=$(days_text)
  [ "$d" != "$title_days" ] && [ "$d" = "$(days_text)" ] && start_days=$d
done
[ -n "$start_days" ] || fail "the days label showed no days after ＲｅＳＴＡＲＴ"

# Samples the label until `$1` (a command) is done, counting each change.
changes=0
last=""
watch_while() {
  "$@" &
  local job=$!
  while kill -0 "$job" 2>/dev/null; do
    local d
    d=$(days_text)
    [ "$d" = "$last" ] || { changes=$((changes + 1)); last=$d; }
    answer_shop
  done
  wait "$job"
}
# While keys are held no restart is in line, so a question is the shop's: いいえ.
shop_met=0
answer_shop() {
  local q
  q=$(question)
  [ -n "$q" ] || return 0
  shop_met=1
  xdotool windowfocus --sync "$q" key Escape 2>/dev/null || true
}
# The message area (0,204 273x100 of the game area) as it is drawn now.
message_region=$(area_region 273x100+0+204 "$bar")
message_now() { import -window "$wid" -crop "$message_region" rgb:- 2>/dev/null | md5sum | cut -c1-32; }
# After the key is let go: ＲｅＳＴＡＲＴ waits behind the turns in line; counts the
# changes until the label is back at the start's days (its question answered), and
# sets how many the turns showed.
count_to_restart() {
  # Nothing in the way of the click: the shop's question answered, the about box of a
  # row whose close the question refused closed, the focus back in the game.
  until_true 30 no_box_left || fail "a box of the game stayed open: $(question) $(about_box)"
  focus_game
  restart
  local end=$(( $(date +%s%N) + 90 * 1000000000 ))
  local answered=0 quiet_since
  local seen=$(days_text)/$(message_now)
  quiet_since=$(date +%s%N)
  while [ "$(date +%s%N)" -lt "$end" ]; do
    local d
    d=$(days_text)
    [ "$d" = "$last" ] || { changes=$((changes + 1)); last=$d; }
    if [ "$d" = "$start_days" ]; then
      shown=$((changes > 0 ? changes - 1 : 0))  # the restart's own change back to the start
      return 0
    fi
    # More turns than the row wants: the rest in line would only take their time.
    [ "$changes" -le $((2 * want)) ] || [ "$shop_met" = 1 ] ||
      fail "held at $rate/s, $what: more than $want turns ($changes changes of the days so far)"
    if [ -n "$(question)" ]; then
      answer_yes
      answered=$((answered + 1))
      quiet_since=$(date +%s%N)
    fi
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    # A question answered, and then the game stays quiet with the days not back: it was
    # the shop's, which a turn still in line asked while the click came, and the click
    # was refused. Clicked again; the row is played again.
    local now=$d/$(message_now)
    if [ "$now" != "$seen" ]; then
      seen=$now
      quiet_since=$(date +%s%N)
    elif [ $(( $(date +%s%N) - quiet_since )) -gt 5000000000 ]; then
      [ "$answered" -gt 0 ] || break
      shop_met=1
      answered=0
      focus_game
      restart
      quiet_since=$(date +%s%N)
    fi
  done
  # What the screen showed, for a failure that only a loaded machine shows.
  local shot=${TMPDIR:-/tmp}/zabel-held-keys-$$.png
  import -window root "$shot" 2>/dev/null || true
  fail "the days label did not come back to the start after ＲｅＳＴＡＲＴ" \
    "($changes change(s) seen; a question box: '$(question)'; the focus: '$(xdotool getwindowfocus getwindowname 2>/dev/null || true)';" \
    "windows shown: $(xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r w; do printf '%s; ' "$(xdotool getwindowname "$w" 2>/dev/null)"; done);" \
    "the screen: $shot)"
}
hold() { xdotool keydown b; sleep "$1"; xdotool keyup b; }
# The about box, opened before the hold (a key pressed during it would end the
# repeat); the focus goes to it two seconds into the hold, and back to the game once
# a close request has closed it.
about_box() { xdotool search --onlyvisible --name '^このゲームについて$' 2>/dev/null | head -n1 || true; }
hold_across_box() {
  xdotool keydown b
  sleep 2
  xdotool windowfocus --sync "$box"
  sleep 2
  "$wm_delete" "$box"
  until_true 10 test -z "$(about_box)" || true
  focus_game
  sleep 3
  xdotool keyup b
}

no_box_left() {
  answer_shop
  local a
  a=$(about_box)
  [ -z "$a" ] || { "$wm_delete" "$a" || true; }
  [ -z "$(question)" ] && [ -z "$(about_box)" ]
}

failures=()
# row <rate> <turns> <what> <command...>; ROW_SETUP, when set, names what comes first.
row() {
  local rate=$1 want=$2 what=$3; shift 3
  local try
  for try in 1 2 3 4 5; do
    [ -z "${ROW_SETUP:-}" ] || "$ROW_SETUP"
    xset r rate 200 "$rate"
    changes=0
    last=$start_days
    shop_met=0
    focus_game
    watch_while "$@"
    count_to_restart
    [ "$shop_met" = 1 ] || break
    echo "held at $rate/s, $what: the turns met the shop's question; played again"
  done
  [ "$shop_met" = 0 ] || fail "held at $rate/s, $what: the shop's question came in five games out of five"
  echo "held at $rate/s, $what: $shown change(s) of the days"
  [ "$shown" -ge "$want" ] && [ "$shown" -le $((2 * want)) ] ||
    failures+=("held at $rate/s, $what: $shown changes of the days, not the $want to $((2 * want)) of $want turn(s)")
}

row 100 1 "10.5 s from a quiet game" hold 10.5
row 25 1 "10 s from a quiet game" hold 10
tap_then_hold() { xdotool key b; hold 6; }
row 100 2 "pressed once, then 6 s from within its reveal" tap_then_hold
open_about_box() {
  focus_game
  xdotool key shift+F1
  until_true 20 test -n "$(about_box)" || fail "Shift+F1 opened no about box"
  box=$(about_box)
  # Clear of the game window: a screenshot of a window shows what lies over it.
  xdotool windowmove --sync "$wid" 0 0
  xdotool windowmove --sync "$box" 520 0
}
ROW_SETUP=open_about_box row 100 1 "7 s with the focus in a box and back" hold_across_box

kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
[ ${#failures[@]} = 0 ] || fail "$(printf '%s; ' "${failures[@]}")"
echo "a held B played one turn for each press, at 100/s and 25/s, from a reveal and across a box"
