#!/usr/bin/env bash
# Builds the text reader fuzzer (clang++, ASan, UBSan) and runs it for a number of
# seconds over the seed corpus. New inputs it finds go to a work corpus in the build
# folder; crashes are written there too.
# Usage: tools/fuzz.sh [SECONDS] [BUILD_DIR] [extra libFuzzer options...]
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-fuzz}
shift $(( $# > 2 ? 2 : $# )) || true
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed for libFuzzer" >&2; exit 2; }
cmake -S "$root" -B "$build" -G Ninja -DZABEL_BUILD_APP=OFF >/dev/null
cmake --build "$build" --target text_reader_fuzzer
work=$build/tests/fuzz/work-corpus
artifacts=$build/tests/fuzz/artifacts
mkdir -p "$work" "$artifacts"
exec "$build/tests/fuzz/text_reader_fuzz" -max_total_time="$seconds" -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$work" "$root/tests/fuzz/corpus"
