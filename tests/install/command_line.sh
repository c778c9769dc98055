#!/usr/bin/env bash
# The command line without a display: --help and --version answer and exit 0, an
# unknown option or an extra argument prints the usage on standard error and exits
# 2, and the game itself says in one line that it needs a graphical session and exits
# 1 (not an abort). Usage: command_line.sh <zabel2>
set -uo pipefail
exe=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zabel-cli.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# No display of any kind, and no platform chosen: what a text console or ssh gives.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$tmp" "$exe" "$@" >"$tmp/out" 2>"$tmp/err"; }

run --version; status=$?
[ "$status" = 0 ] || fail "--version exited $status"
grep -qxE 'zabel2 [0-9]+\.[0-9]+(\.[0-9]+)?' "$tmp/out" || fail "--version printed: $(cat "$tmp/out")"
[ ! -s "$tmp/err" ] || fail "--version wrote to standard error: $(cat "$tmp/err")"

for opt in --help -h; do
  run "$opt"; status=$?
  [ "$status" = 0 ] || fail "$opt exited $status"
  grep -q '^Usage: zabel2' "$tmp/out" || fail "$opt printed no usage"
  grep -q -- '--version' "$tmp/out" || fail "$opt does not name --version"
  grep -q 'XDG_DATA_HOME' "$tmp/out" || fail "$opt does not say where the records go"
  [ ! -s "$tmp/err" ] || fail "$opt wrote to standard error: $(cat "$tmp/err")"
done

for args in "--bogus" "-x" "file.dat" "--help extra" "--version --help" "-platform offscreen"; do
  # shellcheck disable=SC2086
  run $args; status=$?
  [ "$status" = 2 ] || fail "'$args' exited $status, not 2"
  grep -q '^Usage: zabel2' "$tmp/err" || fail "'$args' printed no usage on standard error"
  [ ! -s "$tmp/out" ] || fail "'$args' wrote to standard output"
done

run; status=$?
[ "$status" = 1 ] || fail "without a display the game exited $status, not 1"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "without a display the game did not print one line: $(cat "$tmp/err")"
grep -q 'needs a graphical session' "$tmp/err" || fail "without a display: $(cat "$tmp/err")"

# A display that is named but cannot be reached: the same.
DISPLAY=:987654 env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$tmp" "$exe" >"$tmp/out" 2>"$tmp/err"; status=$?
[ "$status" = 1 ] || fail "with an unreachable display the game exited $status, not 1"
grep -q 'needs a graphical session.*DISPLAY=:987654' "$tmp/err" || fail "with an unreachable display: $(cat "$tmp/err")"

# The line keeps the toolkit's reason: which display failed, which plugin was missing.
#   environment                                   the line names
while IFS='|' read -r environment reason; do
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$tmp" $environment "$exe" >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" = 1 ] || fail "with $environment the game exited $status, not 1"
  [ "$(wc -l <"$tmp/err")" = 1 ] || fail "with $environment the game did not print one line: $(cat "$tmp/err")"
  grep -qF -- "$reason" "$tmp/err" || fail "with $environment the line does not say '$reason': $(cat "$tmp/err")"
  grep -q 'Available platform plugins are: .*xcb' "$tmp/err" || fail "with $environment the line names no plugins: $(cat "$tmp/err")"
done <<'ROWS'
DISPLAY=:987654|could not connect to display :987654
WAYLAND_DISPLAY=zabel-no-such-socket|Failed to create wl_display
QT_QPA_PLATFORM=bogus DISPLAY=:987654|Could not find the Qt platform plugin "bogus"
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=zabel-no-such-socket|Could not load the Qt platform plugin "wayland"
ROWS

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "--help, --version, unknown options and no display as expected"
