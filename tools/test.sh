#!/usr/bin/env bash
# Sets up, builds and runs every test: the suite on a normal build (with the
# package, valgrind and, where present, the fuzz smoke run and the real-X
# test), then the whole suite again on an AddressSanitizer +
# UndefinedBehaviorSanitizer build. A formatting difference from
# .clang-format or any compiler warning fails the run. GUI tests use Qt's
# offscreen platform, so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== Formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

echo "== Normal build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLBOX_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

if [ -x fuzz/run.sh ]; then
  echo "== Fuzz smoke run"
  fuzz/run.sh 15
fi

echo "== Sanitizer build"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLBOX_SANITIZE=ON \
  -DQUILLBOX_BUILD_BENCH=OFF -DQUILLBOX_WERROR=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"
