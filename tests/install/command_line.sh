#!/usr/bin/env bash
# The command line without a display: --help and --version answer and exit 0 (1 when
# their output cannot be written: a full disk), an unknown option or an extra argument
# is named in one line with the pointer to --help on standard error, exit 2, and the
# game itself says in one line that it needs a graphical session and exits
# 1 (not an abort). Usage: command_line.sh <zabel2>
set -uo pipefail
exe=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/zabel-cli.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# No display of any kind, and no platform chosen: what a text console or ssh gives.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$tmp" "$exe" "$@" </dev/null >"$tmp/out" 2>"$tmp/err"; }

run --version; status=$?
[ "$status" = 0 ] || fail "--version exited $status"
grep -qxE 'zabel2 [0-9]+\.[0-9]+(\.[0-9]+)?' "$tmp/out" || fail "--version printed: $(cat "$tmp/out")"
[ ! -s "$tmp/err" ] || fail "--version wrote to standard error: $(cat "$tmp/err")"
grep -q '^Copyright (C) [0-9]\{4\} ' "$tmp/out" || fail "--version has no copyright line"
grep -q '^License MIT' "$tmp/out" || fail "--version names no licence"
[ "$(tail -n 1 "$tmp/out")" = "There is NO WARRANTY, to the extent permitted by law." ] ||
  fail "--version does not end with the no-warranty line"

for opt in --help -h; do
  run "$opt"; status=$?
  [ "$status" = 0 ] || fail "$opt exited $status"
  grep -q '^Usage: zabel2' "$tmp/out" || fail "$opt printed no usage"
  grep -q -- '--version' "$tmp/out" || fail "$opt does not name --version"
  grep -q 'XDG_DATA_HOME' "$tmp/out" || fail "$opt does not say where the records go"
  [ ! -s "$tmp/err" ] || fail "$opt wrote to standard error: $(cat "$tmp/err")"
  tail -n 2 "$tmp/out" | head -n 1 | grep -q '^Report bugs to: .' || fail "$opt: no bug-report line before the last"
  tail -n 1 "$tmp/out" | grep -q '^zabel2 home page: <https\?://.*>$' || fail "$opt does not end with the home page"
done

# An answer that cannot be written (a full disk) is a failure, said on standard error.
if [ -w /dev/full ]; then
  for opt in --help --version; do
    env -u DISPLAY -u WAYLAND_DISPLAY "$exe" "$opt" >/dev/full 2>"$tmp/err"; status=$?
    [ "$status" = 1 ] || fail "$opt into /dev/full exited $status, not 1"
    grep -q '^zabel2: write error: ' "$tmp/err" || fail "$opt into /dev/full said: $(cat "$tmp/err")"
  done
fi

# Each wrong command line and the line that names what is wrong in it.
while IFS='|' read -r args said; do
  # shellcheck disable=SC2086
  run $args; status=$?
  [ "$status" = 2 ] || fail "'$args' exited $status, not 2"
  [ "$(wc -l <"$tmp/err")" = 2 ] || fail "'$args' did not print two lines: $(cat "$tmp/err")"
  [ "$(head -n 1 "$tmp/err")" = "$said" ] || fail "'$args' said: $(head -n 1 "$tmp/err")"
  [ "$(tail -n 1 "$tmp/err")" = "Try 'zabel2 --help' for more information." ] ||
    fail "'$args': no pointer to --help: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "'$args' wrote to standard output"
done <<'EOF'
--bogus|zabel2: unrecognized option '--bogus'
-x|zabel2: invalid option -- 'x'
file.dat|zabel2: extra operand 'file.dat'
--help extra|zabel2: extra operand 'extra'
--version --help|zabel2: extra argument '--help'
-platform offscreen|zabel2: invalid option -- 'p'
EOF

# A replay plays headless: no display needed, its messages on standard output.
fixtures=$(cd "$(dirname "$0")/../replays" && pwd)
run --replay "$fixtures/final-lost.replay" --records "$tmp/records"; status=$?
[ "$status" = 0 ] || fail "--replay exited $status: $(cat "$tmp/err")"
cmp -s "$tmp/out" "$fixtures/final-lost.out" || fail "--replay printed other messages than the fixture's"
cmp -s "$tmp/records/history.dat" "$fixtures/final-lost/history.dat" || fail "--replay wrote another history"
printf 'ZABEL2 REPLAY 1\nseed 1\nbouken_x\nend\n' >"$tmp/bad.replay"
run --replay "$tmp/bad.replay"; status=$?
[ "$status" = 2 ] || fail "a damaged replay exited $status, not 2"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "a damaged replay did not print one line: $(cat "$tmp/err")"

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
