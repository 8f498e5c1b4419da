#!/usr/bin/env bash
# Sets up, builds in Release and starts the wizard.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBOX_BUILD_TESTS=OFF -DQUILLBOX_BUILD_BENCH=OFF
cmake --build build/release --target quillbox
exec build/release/app/quillbox "$@"
