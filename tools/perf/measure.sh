#!/usr/bin/env bash
# Measures what docs/performance.md records, on this machine, and prints it:
#   the machine; the form benchmarks (a refresh, a label given its own text, the
#   reveal's pacing); start-up of the real executable under Xvfb; its idle cost
#   during a running game; the sound layer's memory over 10,000 plays.
# Usage: tools/perf/measure.sh [build dir]   (default: build). Builds what it runs.
# MEASURE=idle (or bench, startup, startups, sound, goals; several with blanks) runs only those
# parts; IDLE_SECONDS changes the idle run's 20 s.
# The goals part measures each figure beside its floor, alternately in ROUNDS rounds
# (default 3) of one run: the title beside a bare window that repaints the same
# picture at most 60 times a second, the idle game beside an empty 10 ms timer, one
# PlayWave of an unchanged file, start-up and resident size beside a bare window that
# shows one bitmap (tools/perf/bare_bmp). BASE=<another build dir> adds that build's
# game and benchmarks to every round (for before and after; build it with
# `cmake --build BASE --target zabel2 form_bench`).
# The floors part measures the real executable from outside, under Xvfb, against
# bare programs built from their own sources in tools/perf (they link Qt and nothing
# of the game): the title against bare_title, the idle game (after ＲｅＳＴＡＲＴ)
# against bare_label (and bare_label with the game's empty 10 ms timer beside it; the
# game with the glib event dispatcher beside its own choice), each for FLOOR_SECONDS (default 10) after 2 s to settle, one
# after the other in ROUNDS rounds (A B A B, BASE's game beside them when given);
# the CPU is that of every thread of the program and of every process below it
# (/proc/*/task/*/schedstat), and the X server's beside it. Then the resident size of
# the game's title, BASE's and bare_bmp after RSS_SECONDS (default 60), side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
idle_seconds=${IDLE_SECONDS:-20}
parts=" ${MEASURE:-bench startup idle sound goals floors} "
rounds=${ROUNDS:-3}
base=${BASE:-}
want() { [[ "$parts" == *" $1 "* ]]; }
. "$root/tests/e2e/xvfb_lib.sh"

cmake --build "$build" --target zabel2 form_bench startup_probe bare_bmp bare_title bare_label wm_delete >/dev/null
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
cp "$build/tools/perf/bare_bmp" "$build/tools/perf/bare_title" "$build/tools/perf/bare_label" "$game/"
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
# Start-up and resident size at the first title frame, beside the one-bitmap window
# (and BASE's game when given), in turn, ROUNDS rounds (the goals part, or alone as
# MEASURE=startups).
startup_rounds() {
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
  startup_rounds
fi
if want startups && ! want goals; then startup_rounds; fi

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

# A process and every process below it, one pid a line.
tree_pids() {
  local all
  all=$(awk '{ sub(/^[0-9]+ \(.*\) /, ""); print FILENAME, $2 }' /proc/[0-9]*/stat 2>/dev/null | sed 's|/proc/||; s|/stat||')
  awk -v root="$1" '{ parent[$1] = $2 } END {
    n = 1; q[1] = root; print root
    for (i = 1; i <= n; ++i) for (p in parent) if (parent[p] == q[i]) { q[++n] = p; print p }
  }' <<<"$all"
}
# The CPU time in ns of every thread of those processes.
tree_ns() {
  local sum=0 p t run
  for p in $(tree_pids "$1"); do
    for t in /proc/"$p"/task/*/schedstat; do
      read -r run _ <"$t" 2>/dev/null || continue
      sum=$((sum + run))
    done
  done
  echo "$sum"
}
# The resident size in KiB of a process and every process below it.
tree_rss() {
  local sum=0 p kib
  for p in $(tree_pids "$1"); do
    kib=$(awk '/^VmRSS:/ {print $2}' /proc/"$p"/status 2>/dev/null || true)
    sum=$((sum + ${kib:-0}))
  done
  echo "$sum"
}
# Runs one program in its folder for FLOOR_SECONDS and prints its CPU.
#   cpu_run <label> <restart: yes|no> <folder> <command...>
cpu_run() {
  local label=$1 restart=$2 dir=$3 pid wid n0 n1 x0 x1 t0 t1
  shift 3
  (cd "$dir" && exec "$@") >"$tmp/run.log" 2>&1 &
  pid=$!
  if [ "$restart" = yes ]; then
    wid=$(find_game_window "$pid" 20) || { cat "$tmp/run.log"; echo "$label: no game window"; kill "$pid"; wait "$pid" 2>/dev/null; return 0; }
    sleep 0.5
    area_click "$wid" "$(menu_bar_height "$wid")" 364 320  # ＲｅＳＴＡＲＴ, below the menu bar
  fi
  sleep 2
  n0=$(tree_ns "$pid"); x0=$(tree_ns "$xvfb_pid"); t0=$(date +%s%N)
  sleep "$floor_seconds"
  n1=$(tree_ns "$pid"); x1=$(tree_ns "$xvfb_pid"); t1=$(date +%s%N)
  awk -v label="$label" -v n=$((n1 - n0)) -v x=$((x1 - x0)) -v ns=$((t1 - t0)) -v procs="$(tree_pids "$pid" | wc -l)" \
    -v threads="$(ls /proc/"$pid"/task | wc -l)" 'BEGIN {
    printf "%-22s %6.2f %% of a core (%d process(es), %d threads); with Xvfb %6.2f %%\n", label, 100 * n / ns, procs, threads, 100 * (n + x) / ns
  }'
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

if want floors; then
  floor_seconds=${FLOOR_SECONDS:-10}
  rss_seconds=${RSS_SECONDS:-60}
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo "== floors, from outside (under Xvfb): the whole process tree for ${floor_seconds} s, $rounds rounds"
  for r in $(seq "$rounds"); do
    echo "-- round $r"
    cpu_run "title" no "$game" "$game/zabel2"
    cpu_run "bare_title" no "$game" "$game/bare_title"
    [ -z "$base" ] || cpu_run "BASE title" no "$tmp/base" "$tmp/base/zabel2"
    cpu_run "title, glib" no "$game" env QT_NO_GLIB= "$game/zabel2"
    cpu_run "idle game" yes "$game" "$game/zabel2"
    cpu_run "bare_label" no "$game" "$game/bare_label"
    [ -z "$base" ] || cpu_run "BASE idle game" yes "$tmp/base" "$tmp/base/zabel2"
    cpu_run "idle game, glib" yes "$game" env QT_NO_GLIB= "$game/zabel2"
    cpu_run "bare_label + 10 ms" no "$game" "$game/bare_label" 10
  done
  echo "== resident size after ${rss_seconds} s on the title, side by side (under Xvfb)"
  pids=()
  (cd "$game" && exec "$game/zabel2") >/dev/null 2>&1 & pids+=($!)
  (cd "$game" && exec "$game/bare_bmp") >/dev/null 2>&1 & pids+=($!)
  if [ -n "$base" ]; then (cd "$tmp/base" && exec "$tmp/base/zabel2") >/dev/null 2>&1 & pids+=($!); fi
  sleep "$rss_seconds"
  names=(game bare_bmp BASE)
  for i in "${!pids[@]}"; do printf '%-9s %6d KiB\n' "${names[$i]}" "$(tree_rss "${pids[$i]}")"; done
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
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
