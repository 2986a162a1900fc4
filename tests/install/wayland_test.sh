#!/usr/bin/env bash
# wayland_test.sh WINDOW_WALK DEMO_LIBRARY: starts weston headless with a socket of its own,
# runs the walk through the program's windows on it (QT_QPA_PLATFORM=wayland), and stops
# weston. Skipped (77) when weston or Qt's Wayland plugin is missing.
set -euo pipefail
walk=$1
library=$2
if ! command -v weston >/dev/null; then
  echo "SKIP: weston is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi
dir=$(mktemp -d)
weston_pid=
cleanup() {
  if [[ -n $weston_pid ]]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir -m 0700 "$dir/runtime" "$dir/program"
cp "$library" "$dir/program/zelvo.dat"
export XDG_RUNTIME_DIR=$dir/runtime XDG_CACHE_HOME=$dir/cache XDG_DATA_HOME=$dir/data HOME=$dir
unset DISPLAY
weston --backend=headless-backend.so --socket=wayland-zelvo --idle-time=0 >"$dir/weston.log" 2>&1 &
weston_pid=$!
# The socket exists once weston listens; a client that connects then is served in turn.
until [[ -S $XDG_RUNTIME_DIR/wayland-zelvo ]]; do
  if ! kill -0 "$weston_pid" 2>/dev/null; then
    echo "weston did not start:" >&2
    cat "$dir/weston.log" >&2
    exit 1
  fi
  sleep 0.1
done
export WAYLAND_DISPLAY=wayland-zelvo QT_QPA_PLATFORM=wayland
# The headless compositor has no seat (no keyboard): Qt's Wayland text input, asked where a
# focused field's caret goes, would read a keyboard that is not there. Compose is the input
# method of a desktop without one.
export QT_IM_MODULE=compose
if ! "$walk" "$dir/program" "$dir/config"; then
  echo "weston's log:" >&2
  cat "$dir/weston.log" >&2
  exit 1
fi
