#!/usr/bin/env bash
# Installs what is missing, builds the program (its build puts the demo library next to the
# executable, where the program opens "zelvo.dat") and starts it. Runs from any folder;
# arguments are passed on to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/install-deps.sh"
# Configured on every run, so that a folder configured earlier without the program gets it.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELVO_BUILD_UI=ON
# Only what the demo needs: a half-finished test elsewhere in the tree does not stop it.
cmake --build "$build" --parallel "$(nproc)" --target zelvo
exec "$build/src/ui/app/zelvo" "$@"
