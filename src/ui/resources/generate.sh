#!/bin/sh
# Regenerates the raster pictures in images/ from the hand-written SVGs in svg/ and from
# drawing commands. Needs ImageMagick's "convert" and the DejaVu fonts; the build does not
# run it: the generated files are committed. Run from any folder: sh generate.sh
set -eu
cd "$(dirname "$0")"
OUT=images
FONTS=/usr/share/fonts/truetype/dejavu
SANS=$FONTS/DejaVuSans.ttf
SANS_BOLD=$FONTS/DejaVuSans-Bold.ttf
SERIF_BOLD=$FONTS/DejaVuSerif-Bold.ttf
mkdir -p $OUT/menu16 $OUT/menu32 $OUT/icon

svg_to_png() {  # svg size out
  convert -background none -density $((96 * $2 / 16)) "$1" -resize "$2x$2" -depth 8 \
    -define png:exclude-chunks=date,time -strip "$3"
}

# Menu icons at two sizes.
for svg in svg/menu/*.svg; do
  n=$(basename "$svg" .svg)
  svg_to_png "$svg" 16 $OUT/menu16/$n.png
  svg_to_png "$svg" 32 $OUT/menu32/$n.png
done

# The program icon for the window and the tray.
for s in 16 24 32 48 64 128 256; do
  convert -background none -density $((96 * s / 256 + 1)) svg/zelvo.svg -resize "${s}x${s}" \
    -depth 8 -define png:exclude-chunks=date,time -strip $OUT/icon/zelvo_$s.png
done

# Arrows above the text panel, 25 x 8.
for a in up down; do
  convert -background none svg/$a.svg -depth 8 -define png:exclude-chunks=date,time -strip $OUT/$a.png
done

# The no-cover picture, 81 x 77.
convert -size 81x77 gradient:'#f2f5f9'-'#d5dde7' \
  -fill none -stroke '#b4c1d1' -strokewidth 1 -draw 'rectangle 0,0 80,76' \
  -fill '#c4cfdc' -stroke '#a9b8ca' -draw 'circle 40,30 40,12' \
  -fill '#f2f5f9' -stroke '#a9b8ca' -draw 'circle 40,30 40,25' \
  -stroke none -fill '#5a6f88' -font $SANS -pointsize 10 -gravity south \
  -annotate +0+6 'Нет обложки' \
  -depth 8 -define png:exclude-chunks=date,time -strip $OUT/Not_Image.png

# Seven splash pictures, 370 x 137: calm gradients, each with its own ornament.
splash() {  # index top-colour bottom-colour ornament-draw-commands
  convert -size 370x137 gradient:"$2"-"$3" \
    -fill none -stroke 'rgba(255,255,255,0.28)' -strokewidth 2 -draw "$4" \
    -stroke none -fill 'rgba(0,0,0,0.25)' -font $SERIF_BOLD -pointsize 40 -gravity west \
    -annotate +32+-8 'Зельво' \
    -fill '#ffffff' -annotate +30+-10 'Зельво' \
    -font $SANS -pointsize 13 -fill 'rgba(255,255,255,0.85)' -annotate +34+28 'тексты песен' \
    -font $SANS_BOLD -pointsize 12 -gravity southeast -fill '#fff6e0' -annotate +14+10 'v2.1' \
    -quality 92 -strip $OUT/START_$1.jpg
}
splash 0 '#3d6e9e' '#1c3553' 'circle 300,68 300,18 circle 300,68 300,33 circle 300,68 300,48'
splash 1 '#4f7f6a' '#233f33' 'line 220,137 357,0 line 250,137 370,17 line 280,137 370,47 line 310,137 370,77'
splash 2 '#6a5a8e' '#2e2547' 'path "M 200,90 C 240,60 280,120 370,80" path "M 200,105 C 240,75 280,135 370,95" path "M 200,75 C 240,45 280,105 370,65"'
splash 3 '#8e6a4f' '#4a3020' 'circle 250,30 252,30 circle 280,30 282,30 circle 310,30 312,30 circle 340,30 342,30 circle 250,60 252,60 circle 280,60 282,60 circle 310,60 312,60 circle 340,60 342,60 circle 250,90 252,90 circle 280,90 282,90 circle 310,90 312,90 circle 340,90 342,90'
splash 4 '#3f7f8a' '#173c44' 'arc 230,20 370,160 180,270 arc 260,50 400,190 180,270 arc 290,80 430,220 180,270'
splash 5 '#5a6b7d' '#262f3a' 'line 230,25 350,25 line 230,45 350,45 line 230,65 350,65 line 230,85 350,85 line 230,105 350,105'
splash 6 '#8a5a6e' '#3e2230' 'line 370,0 230,137 line 370,0 270,137 line 370,0 310,137 line 370,0 350,137 line 370,0 230,100 line 370,0 230,60'

# The about box, 400 x 250; the lower right corner is left free for the three links.
convert -size 400x250 gradient:'#f4f7fb'-'#cfdceb' \
  $OUT/icon/zelvo_128.png -gravity northwest -geometry 96x96+24+24 -composite \
  -fill '#1f4a7a' -font $SERIF_BOLD -pointsize 30 -annotate +136+34 'Зельво' \
  -fill '#d9822b' -font $SANS_BOLD -pointsize 16 -annotate +262+46 'v2.1' \
  -fill '#2c3e50' -font $SANS -pointsize 12 -annotate +138+80 'Просмотр текстов песен' \
  -annotate +138+98 'с обложками и описаниями альбомов' \
  -fill '#5a6f88' -pointsize 10 -annotate +24+150 'Распространяется бесплатно.' \
  -annotate +24+166 '© 2026 Зельво. Все права защищены.' \
  -stroke '#9fb8d4' -draw 'line 24,136 376,136' \
  -depth 8 -define png:exclude-chunks=date,time -strip $OUT/about.png

# The about box's links, normal (1) and under the mouse (2), cut from the about picture at
# their places so that they blend in.
link() {  # name x y width text
  convert $OUT/about.png -crop "$4x18+$2+$3" +repage -font $SANS -pointsize 11 -gravity east \
    -fill '#1f4a7a' -annotate +2+0 "$5" \
    -depth 8 -define png:exclude-chunks=date,time -strip $OUT/${1}1.png
  convert $OUT/about.png -crop "$4x18+$2+$3" +repage -font $SANS -pointsize 11 -gravity east \
    -fill '#d9822b' -annotate +2+0 "$5" -stroke '#d9822b' -draw "line 4,16 $(($4 - 3)),16" \
    -depth 8 -define png:exclude-chunks=date,time -strip $OUT/${1}2.png
}
link SITE 242 163 152 'Сайт программы'
link MAIL 288 184 105 'Написать нам'
link ICQ 317 204 76 'Мы в ICQ'
