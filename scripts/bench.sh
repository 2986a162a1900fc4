#!/usr/bin/env bash
# Runs the benchmarks of the core engines with their references side by side and prints one
# table of ratios. Benchmarks are no tests: nothing here runs in CI.
#   scripts/bench.sh [--small] [--build DIR] [--runs N]
# Full size: 166,000 texts of Russian verse (about 430 MB stored), the title search over
# 1,000,000 tracks, an update of a 1 GB library of 130,000 texts. --small: 20,000 texts,
# 100,000 tracks, a 100 MB library of 20,000 texts (a few minutes on a shared machine).
# Needs a RelWithDebInfo or Release build (scripts/build.sh) and rg; chordii where installed.
set -euo pipefail

build=build
small=0
runs=5
while [ $# -gt 0 ]; do
  case "$1" in
    --small) small=1 ;;
    --build) build="$2"; shift ;;
    --runs) runs="$2"; shift ;;
    *) echo "usage: scripts/bench.sh [--small] [--build DIR] [--runs N]" >&2; exit 2 ;;
  esac
  shift
done

if [ "$small" = 1 ]; then
  texts=20000 tracks=100000 update_texts=20000 update_mb=100
else
  texts=166000 tracks=1000000 update_texts=130000 update_mb=1024
fi
bench="$build/bench"
pack="$build/tools/zelvo-pack/zelvo-pack"
for program in "$bench/zelvo_search_bench" "$bench/zelvo_update_bench" "$pack"; do
  [ -x "$program" ] || { echo "$program is missing: build it first (ninja -C $build $(basename "$program"))" >&2; exit 1; }
done
command -v rg >/dev/null || { echo "rg is missing: scripts/install-deps.sh installs it" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zelvo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
rows=()
# row MEASURE ZELVO REFERENCE-NAME REFERENCE RATIO AIM
row() { rows+=("$(printf '%-58s|%12s|%-30s|%12s|%9s|%s' "$@")"); }

# The median of N runs of a command, in milliseconds; its output is thrown away.
median_ms() {
  local times=() start end
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true  # rg says 1 when it finds nothing
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", a / b }'; }

echo "== search: $texts texts, title search over $tracks tracks" >&2
"$bench/zelvo_search_bench" --texts "$texts" --tracks "$tracks" --keep | tee "$work/search.txt" >&2
kept=$(sed -n 's/^kept: //p' "$work/search.txt")
trap 'rm -rf "$work" "$kept"' EXIT
scan=$(grep 'phrase search, 1 thread (no match)' "$work/search.txt")
row "Warm phrase scan, 1 thread, no match" "$(awk '{print $7}' <<<"$scan") ms" "memcpy of the stored bytes" \
    "$(awk '{printf "%.1f ms", $7 / $(NF-1) }' <<<"$scan")" "$(awk '{print $(NF-1)}' <<<"$scan")" "<= 4x"

phrase="полночный трамвай"
find "$kept/texts" -type f -name '*.txt' -print0 | sort -z | xargs -0 cat > "$work/one.txt"
one_process=$(median_ms "$pack" search "$kept/verse.dat" --phrase "$phrase")
rg_one=$(median_ms rg -F -i "$phrase" "$work/one.txt")
rg_files=$(median_ms rg -F -i -l "$phrase" "$kept/texts")
row "Phrase search, one process incl. opening ($texts texts)" "$one_process ms" "rg -F -i, one plain file" "$rg_one ms" \
    "$(ratio "$one_process" "$rg_one")" "<= 0.5x"
row "Phrase search, one process incl. opening ($texts texts)" "$one_process ms" "rg -F -i -l, one file a text" \
    "$rg_files ms" "$(ratio "$one_process" "$rg_files")" "<= 1x"
title=$(grep 'first search after opening' "$work/search.txt" | head -1)
row "Title search, first after opening ($tracks tracks)" "$(awk '{print $5}' <<<"$title") ms" "-" "-" "-" "<= 100 ms"

echo "== build-library: the $texts texts as a source folder" >&2
source="$work/source"
mkdir -p "$source"
mv "$kept/texts" "$source/artists"
echo '<p class="Style_1">Bench</p>' > "$source/welcome.html"
find "$source/artists" -mindepth 2 -maxdepth 2 -type d | while read -r album; do
  printf '%s\r\n%s\r\n-\r\nnot_image\r\n' "$(basename "$(dirname "$album")")" "$(basename "$album")" > "$album/album.txt"
done
if /usr/bin/time -f '%M' -o "$work/peak.txt" "$pack" build-library "$source" "$work/built.dat" >/dev/null 2>"$work/build.err"; then
  peak_mb=$(( $(tail -1 "$work/peak.txt") / 1024 ))
  built_mb=$(( $(stat -c %s "$work/built.dat") / 1048576 ))
  row "build-library peak memory ($texts texts)" "$peak_mb MB" "size of the library built" "$built_mb MB" \
      "$(ratio "$peak_mb" "$built_mb")" "<= 300 MB"
else
  echo "build-library failed: $(tail -3 "$work/build.err")" >&2
fi
rm -rf "$source" "$work/built.dat" "$work/one.txt"

echo "== apply-update: $update_texts texts, $update_mb MB" >&2
"$bench/zelvo_update_bench" --texts "$update_texts" --mb "$update_mb" --inplace-mb 2 --runs "$runs" | tee "$work/update.txt" >&2
apply=$(grep -m1 'apply update (plan, write, rename)' "$work/update.txt")
library_mb=$(sed -n 's/^library: .*covers, \([0-9.]*\) MB;.*/\1/p' "$work/update.txt")
row "apply-update ($library_mb MB library, medians)" "$(awk '{print $6}' <<<"$apply") ms" "cp LIB X && sync" \
    "$(awk '{print $14}' <<<"$apply") ms" "$(awk '{print $17}' <<<"$apply")" "<= 2x"

if command -v chordii >/dev/null && [ -x "$bench/zelvo_songbook_bench" ]; then
  echo "== songbook beside chordii" >&2
  "$bench/zelvo_songbook_bench" --texts 100 | tee "$work/songbook.txt" >&2
else
  echo "== chordii is not installed (or the songbook bench not built): no songbook row" >&2
fi

echo
printf '%-58s|%12s|%-30s|%12s|%9s|%s\n' "Measure" "Zelvo" "Reference" "" "Ratio" "Aim"
printf '%s\n' "${rows[@]}"
