#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package build/zelvo_<version>_<arch>.deb
# with CPack (packaging/CMakeLists.txt says what goes in it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$build/package"
cpack --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/package/cpack.log" 2>&1 ||
  { cat "$build/package/cpack.log" >&2; exit 1; }
deb=$(ls "$build"/package/zelvo_*.deb)
mv "$deb" "$build/"
echo "$build/$(basename "$deb")"
