#!/usr/bin/env bash
# on_virtual_display.sh COMMAND [ARGS...]: runs COMMAND on an X display of its own, which ends
# with it. Exit code: COMMAND's, or 1 when the display did not start.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/virtual_display.sh"
folder=$(mktemp -d)
trap 'kill "${VIRTUAL_DISPLAY_PID:-}" 2>/dev/null; wait "${VIRTUAL_DISPLAY_PID:-}" 2>/dev/null; rm -rf "$folder"' EXIT
start_virtual_display "$folder" || { echo "the virtual display did not start" >&2; exit 1; }
"$@"
