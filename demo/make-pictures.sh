#!/usr/bin/env bash
# Draws the demo library's pictures: for every album with a cover, a large (300x300) and a
# small (81x77) JPEG with a gradient and the album title; for every artist, a 120x150
# picture with the artist's name. Needs ImageMagick's `convert` and fonts-dejavu-core.
# The pictures are committed, so building the library never needs ImageMagick; run this
# only after adding or renaming albums or artists.
set -euo pipefail
demo=$(cd "$(dirname "$0")" && pwd)
serif=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
sans=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
command -v convert >/dev/null || { echo "make-pictures.sh: ImageMagick 'convert' is missing" >&2; exit 1; }
[[ -f $serif && -f $sans ]] || { echo "make-pictures.sh: fonts-dejavu-core is missing" >&2; exit 1; }

# Colour pairs for the gradients; a name picks one by its checksum, so a picture keeps
# its colours from run to run.
palette=(
  "#1d3557 #457b9d" "#3c1642 #086375" "#582f0e #b6ad90" "#14213d #5c677d"
  "#22577a #57cc99" "#6a040f #e85d04" "#2b2d42 #8d99ae" "#3a5a40 #a3b18a"
  "#240046 #7b2cbf" "#003049 #d62828" "#1b4332 #74c69d" "#4a4e69 #c9ada7"
)
colours_for() {
  local sum
  sum=$(printf '%s' "$1" | cksum | cut -d' ' -f1)
  echo "${palette[sum % ${#palette[@]}]}"
}

# draw OUT WIDTH HEIGHT TITLE SUBTITLE: gradient, inner frame, title centred, subtitle below.
draw() {
  local out=$1 width=$2 height=$3 title=$4 subtitle=$5 from to
  read -r from to <<<"$(colours_for "$title")"
  convert -size "${width}x${height}" "gradient:${from}-${to}" \
    -fill none -stroke "rgba(255,255,255,0.55)" -strokewidth 2 \
    -draw "rectangle 10,10 $((width - 11)),$((height - 11))" \
    \( -size "$((width - 40))x$((height * 2 / 3))" -background none -fill white -stroke none \
       -font "$serif" -gravity center "caption:${title}" \) \
    -gravity center -geometry +0-$((height / 12)) -composite \
    \( -size "$((width - 40))x$((height / 7))" -background none -fill "rgba(255,255,255,0.85)" -stroke none \
       -font "$sans" -gravity center "caption:${subtitle}" \) \
    -gravity south -geometry +0+$((height / 12)) -composite \
    -strip -quality 82 "$out"
}

mkdir -p "$demo/covers/big"
for info in "$demo"/artists/*/*/album.txt; do
  mapfile -t lines < "$info"
  artist=${lines[0]} title=${lines[1]} cover=${lines[3]}
  [[ $cover == not_image ]] && continue
  draw "$demo/covers/big/$cover" 300 300 "$title" "$artist"
  convert "$demo/covers/big/$cover" -resize '81x77!' -strip -quality 85 "$demo/covers/$cover"
  echo "cover $cover"
done
for dir in "$demo"/artists/*/; do
  name=$(basename "$dir")
  draw "$dir/picture.jpg" 120 150 "$name" "♪"
  echo "picture $name"
done
