# Sourced by the test scripts that need an X display of their own.
#
# start_virtual_display FOLDER [Xvfb options...]: starts Xvfb on a display number it picks
# itself (other tests start displays at the same time, so a number chosen here might be taken
# before the server starts), waits until the server answers, exports DISPLAY and sets
# VIRTUAL_DISPLAY_PID. Returns 1, with the server's log on stderr, when it ends or has not
# answered within ten seconds.
#
# The server never resets: by default an X server starts over each time its last client
# leaves, and a client that connects meanwhile (the program, right after the check that the
# server answers) is turned away.
start_virtual_display() {
  local folder=$1
  shift
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 "$@" 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  VIRTUAL_DISPLAY_PID=$!
  local tries
  for tries in $(seq 100); do
    if [[ -s $folder/display ]] && DISPLAY=:$(head -n 1 "$folder/display") xwininfo -root >/dev/null 2>&1; then
      export DISPLAY=:$(head -n 1 "$folder/display")
      return 0
    fi
    kill -0 "$VIRTUAL_DISPLAY_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$folder/xvfb.log" >&2
  return 1
}
