#!/usr/bin/env bash
# Runs the Windows folder test under wine against a game folder that the player may
# not write: as root, the folder is made by root and the test runs as nobody, in a
# wine prefix of nobody's own beside $WINEPREFIX (wine maps Windows' access to the
# Unix permissions, and root writes through them). As an ordinary user there is no
# other account to own the folder: the test runs as it is and skips that case.
# Usage: foreign_folder.sh WINE PROGRAM.exe
set -euo pipefail
wine=$1
program=$2
[ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null || exec "$wine" "$program"

dir=$(mktemp -d "${TMPDIR:-/tmp}/zabel-foreign.XXXXXX")
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
game="$dir/game"
mkdir -p "$game/dat" "$game/cg"
printf 'table\r\n' >"$game/dat/item.dat"
printf 'first my.dat\r\n' >"$game/dat/my.dat"
printf 'first ex.dat\r\n' >"$game/dat/ex.dat"
chmod -R a+rX,go-w "$game"
cp "$program" "$dir/"
chmod 755 "$dir/$(basename "$program")"

prefix="${WINEPREFIX:-$HOME/.wine}-nobody"
mkdir -p "$prefix"
chown "$(id -u nobody):$(id -g nobody)" "$prefix"
# Z: is the Unix root in every wine prefix.
export ZABEL_FOREIGN_GAME="Z:${game//\//\\}"
setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups -- \
  env HOME="$prefix" WINEPREFIX="$prefix" WINEDEBUG=-all "$wine" "$dir/$(basename "$program")"
