#!/usr/bin/env bash
# The cover a user would script with ImageMagick instead of quillbox-render:
# a vertical gradient, the picture with magenta keyed out in the middle, its
# reflection fading below it, written as a 24-bit BMP. bench/process.sh times
# it beside the renderer.
# Usage: bench/imagemagick-cover.sh PICTURE OUTPUT WIDTH HEIGHT
set -euo pipefail
picture=$1 output=$2 width=$3 height=$4
picture_height=$(identify -format '%h' "$picture")
convert -size "${width}x${height}" gradient:'rgb(16,38,84)-rgb(96,150,204)' \
  \( "$picture" -transparent '#FF00FF' -write mpr:picture +delete \) \
  \( mpr:picture -flip -alpha set -channel A -evaluate multiply 0.4 +channel \) \
  -gravity center -geometry "+0+${picture_height}" -composite \
  mpr:picture -gravity center -geometry +0+0 -composite \
  -type TrueColor BMP3:"$output"
