#!/usr/bin/env bash
# Sets up, builds and runs every test. GUI tests use Qt's offscreen platform,
# so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
