#!/usr/bin/env bash
# Runs atspi_walk.py on a virtual display and in a D-Bus session of its own, through which
# the accessibility bus is started. Exit code 77: the test is skipped, with the reason given.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # the system's, which has pyatspi
for tool in Xvfb dbus-run-session "$python"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
folder=$(mktemp -d)
# The server picks a free display itself and writes its number (other tests start displays
# at the same time, so a number chosen here might be taken before the server starts).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$folder"' EXIT
for _ in $(seq 100); do
  [[ -s $folder/display ]] && break
  sleep 0.1
done
[[ -s $folder/display ]] || { echo "SKIP: the virtual display did not start"; cat "$folder/xvfb.log"; exit 77; }
# The display first, so that the session's services (the accessibility bus and its registry,
# which presses the keys) know it.
export DISPLAY=:$(head -n 1 "$folder/display")
dbus-run-session -- "$python" "$here/atspi_walk.py" "$@"
