#!/bin/sh
# Pictures from ImageMagick and netpbm, as seeds of the picture fuzz target: 8 and 24 bits,
# the 4-bit and 1-bit files they write for few colours, and an uncompressed one. Each gets
# the target's four option bytes in front (all 0: the usual machine).
# Usage: tool_seeds.sh OUT_DIR
set -eu
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 48x30 gradient:red-blue -depth 8 "$work/gradient.ppm"
convert -size 40x25 plasma:fractal -seed 7 -depth 8 "$work/plasma.ppm" 2>/dev/null ||
    convert -size 40x25 gradient:green-yellow -depth 8 "$work/plasma.ppm"
convert -size 16x9 xc:white -fill black -draw 'rectangle 2,2 9,6' -depth 8 "$work/two.ppm"

seed() {  # seed NAME FILE
    printf '\000\000\000\000' > "$out/$1"
    cat "$2" >> "$out/$1"
}

ppmtopcx -8bit "$work/gradient.ppm" > "$work/a.pcx" 2>/dev/null && seed netpbm-8bit "$work/a.pcx"
ppmtopcx -24bit "$work/plasma.ppm" > "$work/b.pcx" 2>/dev/null && seed netpbm-24bit "$work/b.pcx"
ppmtopcx "$work/two.ppm" > "$work/c.pcx" 2>/dev/null && seed netpbm-few-colours "$work/c.pcx"
convert "$work/gradient.ppm" -type Palette "$work/d.pcx" && seed imagemagick-8bit "$work/d.pcx"
convert "$work/plasma.ppm" -type TrueColor "$work/e.pcx" && seed imagemagick-24bit "$work/e.pcx"
convert "$work/two.ppm" -monochrome "$work/f.pcx" && seed imagemagick-1bit "$work/f.pcx"
convert "$work/gradient.ppm" -type Palette -compress None "$work/g.pcx" && seed imagemagick-uncompressed "$work/g.pcx"
count=$(ls "$out" | grep -c -e '^netpbm' -e '^imagemagick')
if [ "$count" -lt 7 ]; then
    echo "tool_seeds.sh: only $count of 7 tool pictures made" >&2
    exit 1
fi
