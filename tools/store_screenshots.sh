#!/usr/bin/env bash
# The software centre's screenshots (docs/store-*.png): each window picture that
# tests/e2e/xvfb_screenshots.sh takes of the real game, centred on a dark backdrop of
# 1280 × 720, the 16:9 frame software centres show. Run by hand after renewing the
# window pictures; the metainfo names the results.
# Usage: store_screenshots.sh [docs folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
docs=${1:-$root/docs}
command -v convert >/dev/null || { echo "ImageMagick's convert is needed (tools/setup.sh installs it)"; exit 1; }
for pair in restart:restart window:game records:records help:help; do
  from=${pair%%:*}
  to=${pair##*:}
  # -strip: no time or name of this run inside, so the same window gives the same bytes.
  convert -size 1280x720 xc:'#1b1d2a' "$docs/screenshot-$from.png" -gravity center -composite \
    -strip -define png:exclude-chunks=date,time "$docs/store-$to.png"
done
echo "docs/store-{restart,game,records,help}.png written"
