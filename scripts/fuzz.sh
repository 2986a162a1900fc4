#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the libFuzzer targets with clang in build-fuzz and runs each for a
# bounded time (default 60 s, or ZELVO_FUZZ_SECONDS) on a copy of its seed corpus in
# fuzz/corpus/<name>. Exits non-zero when a target finds a crash; the input that caused it
# is kept in build-fuzz/findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-fuzz"
seconds=${1:-${ZELVO_FUZZ_SECONDS:-60}}
targets=(archive_fuzzer journal_fuzzer registry_fuzzer page_repair_fuzzer online_fuzzer update_fuzzer)

if [[ ! -f "$dir/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZELVO_FUZZ=ON -DZELVO_BUILD_UI=OFF
fi
cmake --build "$dir" --target "${targets[@]}" --parallel 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$dir/findings"
for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  mkdir -p "$work/$name"
  cp -R "$root/fuzz/corpus/$name/." "$work/$name/"
  echo "Fuzzing $target for $seconds s" >&2
  "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$name-" "$work/$name"
done
