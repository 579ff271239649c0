#!/bin/sh
# Runs a command on a virtual X display of its own and stops the display after.
# Xvfb picks a free display number itself (-displayfd), so suites and tests
# started at once never race for one; -noreset keeps the server from resetting
# whenever its last client leaves, which drops a client connecting just then.
#
# usage: with_display.sh <command> [arguments...]
set -eu
folder=$(mktemp -d)
server=
stop() {
  [ -z "$server" ] || { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$folder"
}
trap stop EXIT
trap 'exit 143' INT TERM

mkfifo "$folder/number"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$folder/number" 2>"$folder/log" &
server=$!
read -r number <"$folder/number" || true
if [ -z "${number:-}" ]; then
  cat "$folder/log" >&2
  echo "with_display.sh: Xvfb did not start" >&2
  exit 1
fi

status=0
DISPLAY=:$number "$@" || status=$?
exit $status
