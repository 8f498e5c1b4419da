#!/usr/bin/env bash
# Sets up, builds in Release and starts the wizard. Where there is no display,
# renders the sample cover with quillbox-render instead and says where it went.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUILLBOX_BUILD_TESTS=OFF -DQUILLBOX_BUILD_BENCH=OFF
cmake --build build/release --target quillbox quillbox-render

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec build/release/app/quillbox "$@"
fi
out="$PWD/sample-cover.bmp"
build/release/app/render/quillbox-render --caption "Quillbox" -o "$out"
echo "No display found: rendered the sample cover to $out"
