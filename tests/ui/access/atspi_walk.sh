#!/usr/bin/env bash
# Runs atspi_walk.py on a virtual display and in a D-Bus session of its own, through which
# the accessibility bus is started. Exit code 77: the test is skipped, with the reason given.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../support/virtual_display.sh"
python=/usr/bin/python3  # the system's, which has pyatspi
for tool in Xvfb xwininfo dbus-run-session "$python"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
folder=$(mktemp -d)
trap 'kill "${VIRTUAL_DISPLAY_PID:-}" 2>/dev/null; wait "${VIRTUAL_DISPLAY_PID:-}" 2>/dev/null; rm -rf "$folder"' EXIT
# The display first, so that the session's services (the accessibility bus and its registry,
# which presses the keys) know it.
start_virtual_display "$folder" || { echo "SKIP: the virtual display did not start"; exit 77; }
dbus-run-session -- "$python" "$here/atspi_walk.py" "$@"
status=$?
if [[ $status != 0 && $status != 77 ]]; then
  kill -0 "$VIRTUAL_DISPLAY_PID" 2>/dev/null || echo "the virtual display had ended" >&2
  echo "the virtual display's log:" >&2
  cat "$folder/xvfb.log" >&2
fi
exit "$status"
