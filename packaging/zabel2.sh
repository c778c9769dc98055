#!/bin/sh
# Starts the game from its own folder (lib/zabel2 of this prefix), where it finds dat/
# and cg/ and writes its records. Works wherever the prefix was installed or unpacked.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/zabel2/zabel2" "$@"
