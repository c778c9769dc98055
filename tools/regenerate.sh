#!/usr/bin/env bash
# Rebuilds the content generator and rewrites data/ from tools/contentgen/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" --target contentgen
rm -rf "$root/data/dat" "$root/data/cg" "$root/data/icons"
# From build/: the generator finds its name lists by its sources' path, which a
# compiler cache (CCACHE_BASEDIR) makes relative to the build folder.
(cd "$root/build" && ./tools/contentgen/contentgen "$root/data")
echo "data/ regenerated"
