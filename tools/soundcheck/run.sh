#!/usr/bin/env bash
# Measures the sound effects: tools/soundcheck/run.sh [BEFORE_REV]
#
# Builds the measuring tool into build/, measures data/dat/ of this tree against the
# band-limited reference (exits non-zero when a file misses a goal), and draws the
# spectrograms of 2.wav and wana.wav into docs/. With BEFORE_REV (a git revision), also
# measures that revision's data/dat/ files the same way, and with the registers clocked
# as that generator clocked them, and draws their spectrograms beside the new ones.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
before=${1:-}
jobs=${ZABEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

if ! command -v sox >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends sox
fi

[ -f "$root/build/CMakeCache.txt" ] || cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" --target soundcheck -j "$jobs" >/dev/null
check="$root/build/tools/soundcheck/soundcheck"

spectrograms() {  # DIR WHEN
  for f in 2 wana; do
    sox "$1/$f.wav" -n spectrogram -x 800 -y 385 -z 100 -t "$f.wav, $2" -c "tools/soundcheck/run.sh" \
      -o "$root/docs/sound-$f-$2.png"
  done
}

status=0
if [ -n "$before" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  for f in $(git -C "$root" ls-tree --name-only "$before" data/dat/ | grep '\.wav$'); do
    git -C "$root" show "$before:$f" >"$tmp/$(basename "$f")"
  done
  echo "== before: $(git -C "$root" log -1 --format='%h %s' "$before")"
  "$check" "$tmp" | sed '/^metal notes/,$d' || true
  echo "== before, against a reference whose registers step at most once a sample"
  "$check" --clock-capped "$tmp" | sed '/^metal notes/,$d' || true
  spectrograms "$tmp" before
fi
echo "== after: data/dat/ of this tree"
"$check" --goals "$root/data/dat" || status=$?
spectrograms "$root/data/dat" after
exit $status
