#!/bin/sh
# Draws Telvor's icon (a module with its antenna and radio waves on a rounded tile) with
# ImageMagick and writes it at the sizes the desktop's icon theme looks for. The PNGs are kept in
# the repository; run this again only to change the drawing.
set -eu
cd "$(dirname "$0")"
tile='#1f5f7a'
light='#f2f5f7'
# The waves are rings around the antenna's tip, cut to an upward wedge by two tile-coloured
# polygons.
convert -size 256x256 xc:none \
    -fill "$tile" -draw 'roundrectangle 8,8 247,247 40,40' \
    -fill "$light" -draw 'circle 172,62 172,18' \
    -fill "$tile" -draw 'circle 172,62 172,27' \
    -fill "$light" -draw 'circle 172,62 172,36' \
    -fill "$tile" -draw 'circle 172,62 172,45' \
    -fill "$tile" -draw 'polygon 172,62 126,23 120,23 120,110 172,110' \
    -fill "$tile" -draw 'polygon 172,62 218,23 224,23 224,110 172,110' \
    -fill "$light" -draw 'rectangle 167,62 177,104' -draw 'circle 172,62 172,69' \
    -fill "$light" -draw 'roundrectangle 56,104 200,216 14,14' \
    -fill "$tile" -draw 'rectangle 76,124 180,150' \
    -fill '#7fd17f' -draw 'circle 88,184 88,194' \
    -fill '#f2b33d' -draw 'circle 128,184 128,194' \
    -fill '#e2574c' -draw 'circle 168,184 168,194' \
    -strip telvor-256.png
for size in 128 48; do
    convert telvor-256.png -resize "${size}x${size}" -strip "telvor-$size.png"
done
