#!/usr/bin/env bash
# A run played by real keys and clicks, then its kept replay played headless: the
# replay the game kept in the records' folder, played by `zabel2 --replay` into an
# empty folder, writes the same my.dat and 結果.txt as the window wrote, and the same
# history line. Then the same seed started twice from ゲーム → 種を決めて始める…, ten
# turns each: the message log shows the same messages both times. With
# ZABEL_SCREENSHOTS set, the records window with the run's seed and the replay
# controls, and the two logs.
# Usage: xvfb_replay.sh <game folder of the build> <wm_delete>. Exit 77: no Xvfb.
set -euo pipefail
game_dir=$1
wm_delete=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
. "$here/xvfb_lib.sh"
need_tools xdotool xwininfo import compare

game_folder e2e-replay "$game_dir"
unset WAYLAND_DISPLAY QT_SCALE_FACTOR || true
dat=$game/dat
# Every message at once (each still keeps its pause), the sound off.
printf '[display]\r\nmessageSpeed=0\r\n[sound]\r\nenabled=0\r\n' >"$dat/settings.ini"
rm -f "$dat/history.dat"
rm -rf "$dat/replays"
# The headless player starts from the game's starting records where the folder it
# writes into has none: a game folder of its own, as shipped, since beside the game
# the window's records are the ones in dat/.
cp -r "$game" "$tmp/shipped"
start_game
wid=$(find_game_window "$game_pid" 20) || fail "no window with the game's caption"
bar=$(menu_bar_height "$wid") || fail "the window is not the menu bar over the game area"
xdotool windowmove --sync "$wid" 0 0

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true; }
# For until_true, which runs its command again each time: whether a window is up, or gone.
shown() { [ -n "$(window_named "$1")" ]; }
gone() { [ -z "$(window_named "$1")" ]; }
runs() { if [ -f "$dat/history.dat" ]; then echo $(($(wc -l <"$dat/history.dat") - 1)); else echo 0; fi; }
last_run() { tail -n1 "$dat/history.dat" | tr -d '\r'; }
kept() { ls "$dat/replays"/*.replay 2>/dev/null | wc -l; }
field() { printf '%s' "$1" | cut -f"$2"; }

# ＲｅＳＴＡＲＴ, then 冒険 (B) until the run ends: a line more in the history.
area_click "$wid" "$bar" 364 320
ended() { [ "$(runs)" -ge 1 ]; }
question() { window_named '^確認'; }
answered=0
for ((press = 0; press < 400; ++press)); do
  ended && break
  # A turn may ask a question (the sale of an item): はい, by Enter.
  if q=$(question) && [ -n "$q" ]; then
    xdotool windowfocus --sync "$q" key Return 2>/dev/null || true
    answered=$((answered + 1))
    until_true 5 gone '^確認' || true
    continue
  fi
  xdotool windowfocus --sync "$wid" key b 2>/dev/null || true
  until_true 1 sh -c "[ -f '$dat/history.dat' ] || xdotool search --onlyvisible --name '^確認' >/dev/null 2>&1" || true
done
ended || fail "400 presses of B and the run had not ended"
run=$(last_run)
echo "the run: $(printf '%s' "$run" | tr '\t' ' ') after $press presses, $answered questions answered"
if [ "$(field "$run" 6)" = 1 ]; then
  # A new record: its box is up, the name field has the focus.
  xdotool windowfocus --sync "$wid" key ctrl+a type ZABEL
  xdotool windowfocus --sync "$wid" key Return
  named() { [ "$(field "$(last_run)" 7)" = ZABEL ]; }
  until_true 20 named || fail "the record's name did not reach the history: $(last_run)"
fi
kept_one() { [ "$(kept)" -ge 1 ]; }
until_true 20 kept_one || fail "no replay was kept in $dat/replays"
replay=$(ls -t "$dat/replays"/*.replay | head -n1)
# A record's replay is kept at the run's end and again once the name is given.
if [ "$(field "$run" 6)" = 1 ]; then
  until_true 20 grep -q '^name ' "$replay" || fail "the kept replay has no name: $(cat "$replay")"
fi
run=$(last_run)

# The replay, headless, into an empty folder.
empty=$tmp/headless
mkdir "$empty"
"$tmp/shipped/zabel2" --replay "$replay" --records "$empty" >"$tmp/headless.txt" 2>"$tmp/headless.err" ||
  fail "zabel2 --replay failed: $(cat "$tmp/headless.err")"
differs() {
  fail "$1: the window's and the headless player's differ; the replay:
$(cat "$replay")
--- the headless player's last messages:
$(tail -n5 "$tmp/headless.txt")
$(cat "$tmp/headless.err")
$(ls -la "$empty" "$game")"
}
# Beside the game, my.dat lies in dat/ and 結果.txt in the game folder itself.
cmp "$dat/my.dat" "$empty/my.dat" || differs my.dat
cmp "$game/結果.txt" "$empty/結果.txt" || differs 結果.txt
headless_run=$(tail -n1 "$empty/history.dat" | tr -d '\r')
# The headless player dates the run as its replay says the window dated it.
[ "$run" = "$headless_run" ] ||
  fail "the history lines differ: window '$run', headless '$headless_run'"
seed=$(field "$run" 8)
[ -n "$seed" ] || fail "the history line has no seed: $run"
echo "the same my.dat, 結果.txt and history line ($(printf '%s' "$headless_run" | tr '\t' ' '))"

shots=${ZABEL_SCREENSHOTS:-}
# The records window, with the run's seed in the history.
open_records() { xdotool windowfocus --sync "$wid" key ctrl+r 2>/dev/null || true; until_true 1 shown '^記録 - '; }
until_true 20 open_records || fail "ctrl+R opened no records window"
rec=$(window_named '^記録 - ')
xdotool windowmove --sync "$rec" 470 0
xdotool windowsize --sync "$rec" 540 740
if [ -n "$shots" ]; then sleep 0.5; import -window "$rec" "$shots/screenshot-records-seed.png" 2>/dev/null || true; fi
"$wm_delete" "$rec"
until_true 10 gone '^記録 - ' || fail "the records window did not close"

# The same seed twice, ten turns each. The message log stays open beside the game; a
# click on ＲｅＳＴＡＲＴ after the ten presses waits in line behind them, so when its
# question comes up all ten have been played, and the log shows their messages. The
# question is answered いいえ, and the log is taken as it stands.
open_log() { xdotool windowfocus --sync "$wid" key ctrl+l 2>/dev/null || true; until_true 1 shown '^メッセージ履歴'; }
until_true 20 open_log || fail "ctrl+L opened no message log"
logw=$(window_named '^メッセージ履歴')
xdotool windowmove --sync "$logw" 470 0
answer() {
  until_true 10 shown '^確認' || fail "$2: no question came"
  xdotool windowfocus --sync "$(question)" key "$1"
  until_true 10 gone '^確認' || fail "$2: the question stayed"
}
# A seed whose first ten turns all end alive (with the starting records: the headless
# player shows it, `printf 'ZABEL2 REPLAY 1\nseed 20270102\nbouken_b*10\nend\n'`), so
# that ＲｅＳＴＡＲＴ still takes the click after them.
twice=20270102
ten_turns_from_seed() {
  local out=$1
  # ゲーム → 種を決めて始める… (Ctrl+E)
  open_seed_box() { xdotool windowfocus --sync "$wid" key ctrl+e 2>/dev/null || true; until_true 1 shown '^種を決めて始める'; }
  until_true 20 open_seed_box || fail "Ctrl+E opened no seed box"
  box=$(window_named '^種を決めて始める')
  xdotool windowfocus --sync "$box" type "$twice"
  xdotool windowfocus --sync "$box" key Return
  until_true 10 gone '^種を決めて始める' || fail "the seed box stayed open after a seed"
  answer Return "the seed's restart"
  for _ in 1 2 3 4 5 6 7 8 9 10; do xdotool windowfocus --sync "$wid" key b; done
  area_click "$wid" "$bar" 364 320
  if ! until_true 60 shown '^確認'; then
    [ -z "$shots" ] || import -window root "$shots/screenshot-replay-failure.png" 2>/dev/null || true
    fail "the ten turns did not end in the restart's question"
  fi
  import -window "$logw" "$out" 2>/dev/null || fail "no picture of the log"
  answer Escape "the restart after ten turns"
}
ten_turns_from_seed "$tmp/log1.png"
ten_turns_from_seed "$tmp/log2.png"
differ=$(compare -metric AE "$tmp/log1.png" "$tmp/log2.png" /dev/null 2>&1 || true)
if [ -n "$shots" ]; then cp "$tmp/log1.png" "$shots/screenshot-log-seed-1.png"; cp "$tmp/log2.png" "$shots/screenshot-log-seed-2.png"; fi
[ "$differ" = 0 ] || fail "the same seed, ten turns: the logs differ in $differ pixels"
echo "seed $twice twice: the same messages in the log"
"$wm_delete" "$wid"
until_true 20 bash -c "! kill -0 $game_pid 2>/dev/null" || fail "the game did not close"
echo "PASS"
