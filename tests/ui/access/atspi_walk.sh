#!/usr/bin/env bash
# Runs atspi_walk.py on a virtual display and in a D-Bus session of its own, through which
# the accessibility bus is started. Exit code 77: the test is skipped, with the reason given.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3  # the system's, which has pyatspi
for tool in xvfb-run dbus-run-session "$python"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
# The display first, so that the session's services (the accessibility bus and its registry,
# which presses the keys) know it.
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$python" "$here/atspi_walk.py" "$@"
