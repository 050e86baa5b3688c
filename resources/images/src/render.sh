#!/bin/sh
# Regenerates every picture in resources/images/ from the drawings beside this script.
# Needs rsvg-convert (librsvg2-bin), ImageMagick's convert, and for the splash's lettering
# the fonts "Noto Sans CJK SC" (fonts-noto-cjk) and "DejaVu Sans" (fonts-dejavu-core).
set -eu

src=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$src")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in rsvg-convert convert; do
    command -v "$tool" >/dev/null || { echo "render.sh: $tool is missing" >&2; exit 1; }
done
# A missing face would silently fall back to another one and change the splash.
for face in "Noto Sans CJK SC" "DejaVu Sans"; do
    fc-list ":family=$face" family | grep -q . || { echo "render.sh: font \"$face\" is missing" >&2; exit 1; }
done

# RGBA PNG of exactly the given size, without text chunks that would change on every run.
png() { # name size
    rsvg-convert --width "$2" --height "$2" --keep-aspect-ratio "$src/$1.svg" -o "$work/$1.png"
    convert "$work/$1.png" -strip -define png:color-type=6 -define png:bit-depth=8 "PNG32:$out/$1.png"
}

png plovane 48
png about 48
for i in 00 01 02 03 04 05 06 07 08 09 10 11; do
    png "toolbar-$i" 32
done

# The scalable program icon is the drawing itself.
cp "$src/plovane.svg" "$out/plovane.svg"

# The splash is a baseline JFIF of three 8-bit YCbCr components: no alpha, no progressive scan,
# full-resolution chroma so the thin orange and white details stay clean.
rsvg-convert --width 420 --height 220 "$src/splash.svg" -o "$work/splash.png"
convert "$work/splash.png" -background '#0a2440' -alpha remove -alpha off \
    -colorspace sRGB -type TrueColor -depth 8 \
    -strip -interlace none -quality 92 -sampling-factor 1x1 \
    "JPEG:$out/splash.jpg"

echo "render.sh: pictures written to $out"
