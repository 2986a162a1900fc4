#!/usr/bin/env bash
# Installs what is missing, builds the program and the packing tool, builds the demo library
# next to the executable (the program opens "zelvo.dat" in its own folder) and starts the
# program. Runs from any folder; arguments are passed on to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/install-deps.sh"
# Configured on every run, so that a folder configured earlier without the program gets it.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVO_BUILD_UI=ON
# Only what the demo needs: a half-finished test elsewhere in the tree does not stop it.
cmake --build "$build" --parallel "$(nproc)" --target zelvo zelvo-pack
app=$build/src/ui/app/zelvo
"$build/tools/zelvo-pack/zelvo-pack" build-library "$root/demo" "$(dirname "$app")/zelvo.dat"
exec "$app" "$@"
