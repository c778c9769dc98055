#!/usr/bin/env bash
# Runs a command as an ordinary user: as it is when this is one already, else as
# nobody (root writes through every permission bit, so a test of who may write what
# means nothing as root). The program is copied where nobody may run it.
# Usage: as_user.sh PROGRAM [ARGS...]. Exit 77: no way to become another user.
set -euo pipefail
program=$1
shift
[ "$(id -u)" -ne 0 ] && exec "$program" "$@"

user=nobody
id "$user" >/dev/null 2>&1 || { echo "as_user: no user '$user' to run as: skipped"; exit 77; }
uid=$(id -u "$user")
gid=$(id -g "$user")
dir=$(mktemp -d "${TMPDIR:-/tmp}/zabel-as-user.XXXXXX")
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
cp "$program" "$dir/"
chmod 755 "$dir/$(basename "$program")"
if command -v setpriv >/dev/null; then
  setpriv --reuid="$uid" --regid="$gid" --clear-groups -- "$dir/$(basename "$program")" "$@"
elif command -v runuser >/dev/null; then
  runuser -u "$user" -- "$dir/$(basename "$program")" "$@"
else
  echo "as_user: neither setpriv nor runuser is installed: skipped"
  exit 77
fi
