#!/usr/bin/env bash
# ImageMagick set the warp's work, beside our benchmark (build/.../warp_bench):
# - the time of its pipeline for a box's front and spine, two "+distort
#   Perspective" calls flattened onto the cover (ours does four warps, the
#   reflections too), on the 3840 × 2160 and the 800 × 600 cover;
# - the ripple of one-pixel stripes on the front turned 60°, measured as the
#   warp's test measures ours, for its elliptical average (EWA, Robidoux, the
#   default), a bilinear lookup and 4 × 4 supersampled bilinear.
# Usage: bench/imagemagick-warp.sh [BUILD_FOLDER]   (default build/bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
if [ ! -x "$build/bench/warp_scene" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBOX_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j 2 --target warp_scene warp_bench
fi
scene=$build/bench/warp_scene
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

for size in large small; do
  mkdir -p "$work/$size"
  "$scene" write "$size" "$work/$size"
  front=$("$scene" points "$size" front)
  spine=$("$scene" points "$size" spine)
  geometry=$([ "$size" = large ] && echo 3840x2160 || echo 800x600)
  start=$(date +%s%N)
  convert -size "$geometry" xc:'rgb(40,60,90)' \
    \( "$work/$size/front.png" -virtual-pixel transparent +distort Perspective "$front" \) \
    \( "$work/$size/spine.png" -virtual-pixel transparent +distort Perspective "$spine" \) \
    -flatten -type TrueColor BMP3:"$work/$size/cover.bmp"
  end=$(date +%s%N)
  echo "ImageMagick, front and spine on the $size cover ($geometry): $(((end - start) / 1000000)) ms"
done

"$scene" write stripes "$work"
points=$("$scene" points stripes front)
distort() {
  convert "$work/front.png" -virtual-pixel transparent "$@" \
    -define distort:viewport=800x600+0+0 -distort Perspective "$points" \
    -background black -flatten "$work/ripple.png"
}
distort
echo "Ripple of the stripes turned 60°, EWA (Robidoux): $("$scene" ripple "$work/ripple.png")"
distort -filter point -interpolate bilinear
echo "Ripple, bilinear lookup: $("$scene" ripple "$work/ripple.png")"
convert "$work/front.png" -virtual-pixel transparent -filter point -interpolate bilinear \
  -define distort:scale=4 -define distort:viewport=800x600+0+0 -distort Perspective "$points" \
  -background black -flatten -filter box -resize 800x600 "$work/ripple.png"
echo "Ripple, 4 × 4 supersampled bilinear: $("$scene" ripple "$work/ripple.png")"
