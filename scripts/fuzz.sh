#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the libFuzzer targets with clang in build-fuzz and runs each for a
# bounded time (default 60 s, or ZELVO_FUZZ_SECONDS) on a copy of its seed corpus in
# fuzz/corpus/<name>. Exits non-zero when a target finds a crash; the input that caused it
# is kept in build-fuzz/findings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-fuzz"
seconds=${1:-${ZELVO_FUZZ_SECONDS:-60}}
targets=(archive_fuzzer journal_fuzzer registry_fuzzer page_repair_fuzzer online_fuzzer update_fuzzer print_lines_fuzzer
  chordpro_fuzzer openlyrics_fuzzer plain_text_fuzzer phrase_index_fuzzer)

if [[ ! -f "$dir/build.ninja" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZELVO_FUZZ=ON -DZELVO_BUILD_UI=OFF
fi
cmake --build "$dir" --target "${targets[@]}" --parallel 2

# The settings reader takes files of up to 2 MB, so its run may grow inputs to that size.
# Two inputs of that order, where a reader slower than linear passes the time limit, are
# made here rather than kept in the repository and run once before the timed run (as seeds
# they would slow every mutation): a hex value wrapped over 20,000 lines, as a REGEDIT4
# export writes it, and a key of 80,000 values.
large_registry_inputs() {
  awk 'BEGIN {
    printf "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vantrel\\Zelvo v2.1]\n\"Big\"=hex:"
    for (line = 0; line < 20000; line++) {
      if (line > 0) printf ",\\\n  "
      for (byte = 0; byte < 25; byte++) printf (byte == 0 ? "%02x" : ",%02x"), (line + byte) % 256
    }
    printf "\n"
  }' >"$1/wrapped-hex.reg"
  awk 'BEGIN {
    printf "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Vantrel\\Zelvo v2.1]\n"
    for (i = 0; i < 80000; i++) printf "\"V%d\"=dword:%08x\n", i, i
  }' >"$1/many-values.reg"
}
# 0: as libFuzzer guesses from the corpus.
declare -A max_len=([archive_fuzzer]=0 [registry_fuzzer]=2097152)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$dir/findings"
for target in "${targets[@]}"; do
  name=${target%_fuzzer}
  mkdir -p "$work/$name"
  cp -R "$root/fuzz/corpus/$name/." "$work/$name/"
  if [[ $name == registry ]]; then
    mkdir -p "$work/large"
    large_registry_inputs "$work/large"
    echo "Running $target on the large inputs" >&2
    # Each takes seconds under the sanitizers when read in linear time; slower than linear,
    # minutes.
    "$dir/fuzz/$target" -timeout=60 -rss_limit_mb=2048 -artifact_prefix="$dir/findings/$name-" "$work/large/"*
  fi
  echo "Fuzzing $target for $seconds s" >&2
  "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -max_len="${max_len[$target]:-0}" -artifact_prefix="$dir/findings/$name-" "$work/$name"
done
