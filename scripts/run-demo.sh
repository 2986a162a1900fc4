#!/usr/bin/env bash
# Installs what is missing, builds the program, builds the demo library next to the
# executable (the program opens "zelvo.dat" in its own folder) and starts the program.
# Arguments are passed on to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
pack=$build/tools/zelvo-pack/zelvo-pack
app=$build/src/ui/app/zelvo
if [[ -x $app ]]; then
  "$pack" build-library "$root/demo" "$(dirname "$app")/zelvo.dat"
  exec "$app" "$@"
fi
library=$build/demo/zelvo.dat
"$pack" build-library "$root/demo" "$library"
echo "The program ($app) is not built yet. The demo library's catalogue:"
"$pack" list "$library"
