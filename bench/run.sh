#!/usr/bin/env bash
# Builds the composer benchmark in Release and runs it. Extra arguments go to
# Google Benchmark, e.g. --benchmark_filter=Recompose --benchmark_repetitions=5.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBOX_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j 2 --target composer_bench
exec build/bench/bench/composer_bench "$@"
