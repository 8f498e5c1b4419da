#!/usr/bin/env bash
# Renders the sample cover under valgrind: no memory errors and no leaks of
# ours. Memory that Qt's own singletons still hold at exit ("still
# reachable") is not counted; definite, indirect and possible leaks are.
# Usage: check-valgrind.sh QUILLBOX_RENDER
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen valgrind --error-exitcode=1 --leak-check=full \
  --errors-for-leak-kinds=definite,indirect,possible \
  --show-leak-kinds=definite,indirect,possible \
  "$1" --caption "Quillbox" -o "$out/cover.bmp"
[ -s "$out/cover.bmp" ]
