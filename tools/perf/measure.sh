#!/usr/bin/env bash
# Measures what docs/performance.md records, on this machine, and prints it:
#   the machine; the form benchmarks (a refresh, a label given its own text, the
#   reveal's pacing); start-up of the real executable under Xvfb; its idle cost
#   during a running game; the sound layer's memory over 10,000 plays.
# Usage: tools/perf/measure.sh [build dir]   (default: build). Builds what it runs.
# MEASURE=idle (or bench, startup, sound, goals; several with blanks) runs only those
# parts; IDLE_SECONDS changes the idle run's 20 s.
# The goals part measures each figure beside its floor, alternately in ROUNDS rounds
# (default 3) of one run: the title beside a bare window that repaints the same
# picture at most 60 times a second, the idle game beside an empty 10 ms timer, one
# PlayWave of an unchanged file, start-up and resident size beside a bare window that
# shows one bitmap (tools/perf/bare_bmp). BASE=<another build dir> adds that build's
# game and benchmarks to every round (for before and after; build it with
# `cmake --build BASE --target zabel2 form_bench`).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
idle_seconds=${IDLE_SECONDS:-20}
parts=" ${MEASURE:-bench startup idle sound goals} "
rounds=${ROUNDS:-3}
base=${BASE:-}
want() { [[ "$parts" == *" $1 "* ]]; }
. "$root/tests/e2e/xvfb_lib.sh"

cmake --build "$build" --target zabel2 form_bench startup_probe bare_bmp wm_delete >/dev/null
have_sound_bench=no
if cmake --build "$build" --target sound_memory >/dev/null 2>&1; then have_sound_bench=yes; fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zabel-perf.XXXXXX")
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$tmp"
}
trap cleanup EXIT

echo "== machine"
echo "nproc: $(nproc)"
echo "cpu: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
echo "hypervisor: $(lscpu 2>/dev/null | sed -n 's/^Hypervisor vendor:[[:space:]]*//p' | head -n1)"
echo "kernel: $(uname -r); $(. /etc/os-release && echo "$PRETTY_NAME")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")"

if want bench; then
  echo "== form benchmarks (offscreen platform)"
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$build/tools/perf/form_bench" 2>/dev/null
fi

# A copy of the game folder, so that the build's own files stay as they are.
game=$tmp/game
mkdir "$game"
cp "$build/game/zabel2" "$game/"
cp -r "$build/game/dat" "$build/game/cg" "$game/"
cp "$build/tools/perf/bare_bmp" "$game/"
if [ -n "$base" ]; then
  mkdir "$tmp/base"
  cp "$base/game/zabel2" "$tmp/base/"
  cp -r "$build/game/dat" "$build/game/cg" "$tmp/base/"
fi

# One side-by-side round of form benchmarks: this build's, then BASE's when given.
bench_round() {  # filter, label
  echo "-- round $2: this build"
  "$build/tools/perf/form_bench" --benchmark_filter="$1" 2>/dev/null | sed -n '/^BM_/p'
  if [ -n "$base" ]; then
    echo "-- round $2: BASE"
    "$base/tools/perf/form_bench" --benchmark_filter="$1" 2>/dev/null | sed -n '/^BM_/p'
  fi
}
goal_filter='BM_TitleScreen/|BM_BareWindowPictureRepaint60Hz|BM_IdleGame/|BM_IdleEmptyTimer|BM_PlayWave'
if want goals; then
  echo "== goals, side by side (offscreen platform), $rounds rounds"
  for r in $(seq "$rounds"); do
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy bench_round "$goal_filter" "$r"
  done
fi
start_xvfb "$tmp/xvfb.log" || { cat "$tmp/xvfb.log"; exit 1; }
unset WAYLAND_DISPLAY QT_QPA_PLATFORM || true
export SDL_AUDIODRIVER=dummy

if want bench; then
  echo "== form benchmarks (under Xvfb, xcb platform)"
  "$build/tools/perf/form_bench" 2>/dev/null | sed -n '/^Benchmark/,$p'
fi

if want goals; then
  echo "== goals, side by side (under Xvfb, xcb platform), $rounds rounds"
  for r in $(seq "$rounds"); do bench_round "$goal_filter" "$r"; done
  echo "== start-up and resident size beside the one-bitmap window (under Xvfb), $rounds rounds of 1 + 5 runs"
  for r in $(seq "$rounds"); do
    echo "-- round $r: this build"
    "$build/tools/perf/startup_probe" "$game/zabel2" 6 2>/dev/null | tail -n 5 || true
    echo "-- round $r: one-bitmap window"
    "$build/tools/perf/startup_probe" "$game/bare_bmp" 6 2>/dev/null | tail -n 5 || true
    if [ -n "$base" ]; then
      echo "-- round $r: BASE"
      "$build/tools/perf/startup_probe" "$tmp/base/zabel2" 6 2>/dev/null | tail -n 5 || true
    fi
  done
fi

if want startup; then
  echo "== start-up: exec to the first painted title frame (under Xvfb, 1 warm-up + 10 runs)"
  startup_status=0
  "$build/tools/perf/startup_probe" "$game/zabel2" 11 2>/dev/null || startup_status=$?
  [ "$startup_status" = 0 ] || echo "start-up: over the goal of 250 ms"
fi

if want idle; then
echo "== idle cost: a game running after ＲｅＳＴＡＲＴ, no input, ${idle_seconds} s (under Xvfb)"
(cd "$tmp" && exec "$game/zabel2") >"$tmp/game.log" 2>&1 &
game_pid=$!
wid=$(find_game_window "$game_pid" 20) || { cat "$tmp/game.log"; echo "no game window"; exit 1; }
sleep 0.5
area_click "$wid" "$(menu_bar_height "$wid")" 364 320  # ＲｅＳＴＡＲＴ, below the menu bar
sleep 2  # the restart's picture, sound and first refreshes
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
g0=$(ticks "$game_pid"); x0=$(ticks "$xvfb_pid"); t0=$(date +%s%N)
sleep "$idle_seconds"
g1=$(ticks "$game_pid"); x1=$(ticks "$xvfb_pid"); t1=$(date +%s%N)
awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$hz" -v ns=$((t1 - t0)) 'BEGIN {
  s = ns / 1e9
  printf "game:  %.2f %% of one core (%d ticks of 1/%d s in %.1f s)\n", 100 * g / hz / s, g, hz, s
  printf "Xvfb:  %.2f %% of one core (drawing what the game sends)\n", 100 * x / hz / s
}'
"$build/tests/wm_delete" "$wid" || true
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
wait "$game_pid" 2>/dev/null || true
game_pid=""
fi
stop_xvfb

if want sound; then
  echo "== sound memory: 10,000 plays"
  if [ "$have_sound_bench" = yes ]; then
    SDL_AUDIODRIVER=dummy "$build/tools/bench/sound_memory" || echo "sound memory: over its goal"
  else
    echo "tools/bench/sound_memory is not in this build"
  fi
fi
