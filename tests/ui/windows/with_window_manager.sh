#!/usr/bin/env bash
# Runs a test program on the X display it is given, with openbox managing the display when
# openbox is installed. ZELVO_WINDOW_MANAGER names the manager started, so that the program
# waits for it, or skips what needs one when none could be started.
set -uo pipefail
manager_pid=
if command -v openbox >/dev/null 2>&1; then
  openbox --sm-disable >/dev/null 2>&1 &
  manager_pid=$!
  export ZELVO_WINDOW_MANAGER=openbox
fi
"$@"
status=$?
if [[ -n $manager_pid ]]; then
  kill "$manager_pid" 2>/dev/null
  wait "$manager_pid" 2>/dev/null
fi
exit "$status"
