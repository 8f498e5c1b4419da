#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each of them for
# the given number of seconds (default 20), one after another, starting from
# its seeds and from what earlier runs in this build folder found. Fails when
# a target finds an input that crashes, hangs, leaks or breaks the contract;
# the input is left in build/fuzz/artifacts/<target>/ for tests/crashers/.
#
#   fuzz/run.sh [SECONDS] [TARGET...]
#
# The bmpsuite seeds are looked for beside the repository (../shared/bmpsuite);
# QUILLBOX_BMPSUITE_DIR in the environment names another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh

seconds=${1:-20}
shift || true
case $seconds in
  '' | *[!0-9]*) echo "usage: fuzz/run.sh [SECONDS] [TARGET...]" >&2; exit 2 ;;
esac
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_bmp_reader fuzz_picture_opener fuzz_any_picture fuzz_int_convert fuzz_composer fuzz_manifest fuzz_preset)

build=build/fuzz
settings=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQUILLBOX_FUZZ=ON
          -DQUILLBOX_BUILD_TESTS=OFF -DQUILLBOX_BUILD_BENCH=OFF)
[ -n "${QUILLBOX_BMPSUITE_DIR:-}" ] && settings+=(-DQUILLBOX_BMPSUITE_DIR="$QUILLBOX_BMPSUITE_DIR")
cmake -S . -B "$build" -G Ninja "${settings[@]}" >/dev/null
cmake --build "$build" -j2 --target "${targets[@]}" quill_fuzz_seeds

# target=seed folders, as the build wrote them.
declare -A seeds
while IFS='=' read -r name folders; do
  if [ -n "$name" ]; then seeds[$name]=$folders; fi
done <"$build/fuzz/seeds.txt"
declare -A dictionaries=(
  [fuzz_picture_opener]=fuzz/jpeg.dict
  [fuzz_any_picture]=fuzz/picture.dict
  [fuzz_int_convert]=fuzz/int.dict
)

# Leaks inside fontconfig are its own business (see the file).
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

failed=()
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target/
  mkdir -p "$corpus" "$artifacts"
  options=(-max_total_time="$seconds" -rss_limit_mb=1536 -timeout=10
           -print_final_stats=1 -artifact_prefix="$artifacts")
  [ -n "${dictionaries[$target]:-}" ] && options+=(-dict="${dictionaries[$target]}")
  inputs=()
  for folder in ${seeds[$target]}; do
    if [ -d "$folder" ]; then inputs+=("$folder"); else echo "note: no seeds at $folder"; fi
  done
  echo "== $target for ${seconds}s"
  if ! QT_QPA_PLATFORM=offscreen "$build/fuzz/$target" "${options[@]}" "$corpus" "${inputs[@]}"; then
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]} (inputs in $build/artifacts/)"
  exit 1
fi
echo "fuzzing found nothing in ${#targets[@]} target(s)"
