#!/usr/bin/env bash
# run-on-own-display.sh SERVER-ARGUMENT... -- COMMAND...
# Runs COMMAND on an X server of its own. The server picks its display itself (-displayfd), so
# runs started side by side never meet on one display, as a number chosen beforehand can.
set -uo pipefail
server_arguments=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do server_arguments+=("$1"); shift; done
[ $# -gt 1 ] || { echo "usage: $0 SERVER-ARGUMENT... -- COMMAND..." >&2; exit 2; }
shift

place=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX") || exit 1
server=
finish() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$place"
}
trap finish EXIT
trap 'exit 143' TERM INT

# The server takes every cookie of its file, whatever display an entry names; clients look theirs
# up by display, so the entry they need is added once the display is known.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$place/authority"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 MIT-MAGIC-COOKIE-1 "$cookie" || exit 1
Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp "${server_arguments[@]}" \
  3>"$place/display" 2>"$place/server.log" &
server=$!

display=
for _ in $(seq 600); do
  display=$(head -n 1 "$place/display" 2>/dev/null)
  [ -n "$display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$display" ]; then
  echo "$0: the X server did not start:" >&2
  cat "$place/server.log" >&2
  exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie" || exit 1
export DISPLAY=":$display"
"$@"
