#!/usr/bin/env bash
# Times quillbox-render as whole processes, the way a user or a script runs it,
# against the goal of each case, and prints the medians:
#   single  the default 800 × 600 cover against a bare Qt program that makes
#           its application object, registers the same fonts and draws one text
#   4k      a 3840 × 2160 cover from a 1920 × 1080 JPEG
#   jpeg    a 6000 × 4000 JPEG photo on a 64 × 64 cover, against djpeg
#   batch   40 covers of 800 × 600 in one run, against single-render processes
#   png     the same 40 covers as PNG files against them as BMP files, in CPU
#           time (user + system) of the whole run
#   replace the same 40 covers replacing the files of the run before, against
#           the batch case writing them as new files
#   magick  the pipeline a user would write instead (bench/imagemagick-cover.sh:
#           gradient, keyed composite, faded reflection, BMP out) against the
#           renderer: one 800 × 600 cover replacing its file, a new
#           3840 × 2160 cover, and per cover in a batch of 40 replacing theirs
# Usage: bench/process.sh [RUNS]   (default 30 runs of each command)
# Covers are written to a scratch folder in build/bench, on the disk as a
# user's are (a folder in memory, tmpfs, would make syncing to it free).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-30}
tools/setup-debian.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBOX_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j 2 --target quillbox-render bare_qt_text >/dev/null

render=$PWD/build/bench/app/render/quillbox-render
bare=$PWD/build/bench/bench/bare_qt_text
pictures=$PWD/build/bench/pictures
mkdir -p "$pictures"
# Photo-like pictures, made once: ImageMagick's plasma with a fixed seed.
[ -f "$pictures/photo-1080.jpg" ] ||
  convert -seed 13 -size 1920x1080 plasma:fractal -quality 90 "$pictures/photo-1080.jpg"
[ -f "$pictures/photo-6000.jpg" ] ||
  convert -seed 13 -size 6000x4000 plasma:fractal -quality 92 "$pictures/photo-6000.jpg"
[ -f "$pictures/shot-640.jpg" ] ||
  convert -seed 13 -size 640x480 plasma:fractal -quality 90 "$pictures/shot-640.jpg"
batch=$pictures/batch
mkdir -p "$batch"
for i in $(seq -w 1 40); do cp -n "$pictures/shot-640.jpg" "$batch/shot-$i.jpg"; done

scratch=$(mktemp -d "$PWD/build/bench/scratch.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen

# time_runs NAME COMMAND...: runs the command with hyperfine, without a
# shell; each run starts with an empty output folder, or runs `$prepare`
# first where that is set, and then with the disk's dirty data written
# (sync): a run that syncs its covers must not wait for the files that runs
# before it left to the system.
time_runs() {
  local name=$1; shift
  hyperfine -N --style none --warmup 3 --runs "$runs" \
    --prepare "sh -c '${prepare:-find $scratch/out -mindepth 1 -delete}; sync'" \
    --export-csv "$scratch/$name.csv" "$*" >/dev/null 2>&1
}

# median NAME COMMAND...: the median wall time of the command, in ms.
median() {
  time_runs "$@"
  awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' "$scratch/$1.csv"
}

# mean_cpu NAME COMMAND...: the mean CPU time (user + system) of the command,
# in ms (hyperfine gives no median of it): with several jobs, wall time hides
# work done in parallel.
mean_cpu() {
  time_runs "$@"
  awk -F, 'NR == 2 { printf "%.1f", ($5 + $6) * 1000 }' "$scratch/$1.csv"
}

row() { printf '%-8s %-46s %9s ms %9s ms %7s   %s\n' "$@"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

out=$scratch/out
mkdir "$out"
bare_ms=$(median bare "$bare")
single_ms=$(median single "$render -o $out/cover.bmp")
k4_ms=$(median k4 "$render --width 3840 --height 2160 -o $out/cover.bmp $pictures/photo-1080.jpg")
djpeg_ms=$(median djpeg "djpeg -outfile /dev/null $pictures/photo-6000.jpg")
jpeg_ms=$(median jpeg "$render --width 64 --height 64 -o $out/cover.bmp $pictures/photo-6000.jpg")
shot_ms=$(median shot "$render -o $out/cover.bmp $pictures/shot-640.jpg")
batch_ms=$(median batch "$render -o $out/{name}.bmp $(ls "$batch"/*.jpg | tr '\n' ' ')")
shots=$(ls "$batch"/*.jpg | tr '\n' ' ')
bmp_cpu_ms=$(mean_cpu bmp_cpu "$render -o $out/{name}.bmp $shots")
png_cpu_ms=$(mean_cpu png_cpu "$render -o $out/{name}.png $shots")
# The warm-up runs leave the covers that each timed run replaces.
replaced=$scratch/replaced
mkdir "$replaced"
replace_ms=$(prepare=true median replace "$render -o $replaced/{name}.bmp $shots")
magick=$PWD/bench/imagemagick-cover.sh
one_replace_ms=$(prepare=true median one_replace "$render -o $replaced/one.bmp $pictures/shot-640.jpg")
magick_one_ms=$(prepare=true median magick_one "$magick $pictures/shot-640.jpg $replaced/magick.bmp 800 600")
magick_k4_ms=$(median magick_k4 "$magick $pictures/photo-1080.jpg $out/magick.bmp 3840 2160")
magick_batch_ms=$(prepare=true median magick_batch \
  "bash -c 'for f in $batch/*.jpg; do $magick \$f $replaced/magick-\$(basename \$f .jpg).bmp 800 600; done'")
per_cover_ms=$(awk -v t="$batch_ms" 'BEGIN { printf "%.1f", t / 40 }')

echo "Medians of $runs runs, $(nproc) cores, covers on $(stat -f -c %T "$scratch"); ratios against the reference"
row case measured "" reference ratio goal
row single "800 × 600 sample cover / bare Qt program" "$single_ms" "$bare_ms" \
  "$(ratio "$single_ms" "$bare_ms")" "≤ 1.3"
row 4k "3840 × 2160 cover, 1920 × 1080 JPEG" "$k4_ms" "" "" "≤ 100 ms"
row jpeg "6000 × 4000 JPEG, 64 × 64 cover / djpeg" "$jpeg_ms" "$djpeg_ms" \
  "$(ratio "$jpeg_ms" "$djpeg_ms")" "≤ 1.2"
row batch "40 covers: per cover / single-render process" "$per_cover_ms" "$shot_ms" \
  "$(ratio "$per_cover_ms" "$shot_ms")" "≤ 0.1"
row png "40 covers as PNG / as BMP, mean CPU time" "$png_cpu_ms" "$bmp_cpu_ms" \
  "$(ratio "$png_cpu_ms" "$bmp_cpu_ms")" "≤ 2.5"
row replace "40 covers replacing their files / 40 new ones" "$replace_ms" "$batch_ms" \
  "$(ratio "$replace_ms" "$batch_ms")" "≤ 1.3"
row magick "800 × 600 replacing its file: ImageMagick / ours" "$magick_one_ms" "$one_replace_ms" \
  "$(ratio "$magick_one_ms" "$one_replace_ms")" "≥ 3"
row magick "new 3840 × 2160: ImageMagick / ours" "$magick_k4_ms" "$k4_ms" \
  "$(ratio "$magick_k4_ms" "$k4_ms")" "≥ 12"
row magick "40 replacing, per cover: ImageMagick / ours" "$magick_batch_ms" "$replace_ms" \
  "$(ratio "$magick_batch_ms" "$replace_ms")" "≥ 30"
