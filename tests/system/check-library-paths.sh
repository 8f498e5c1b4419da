#!/usr/bin/env bash
# Each program looks for its shared libraries in the system's folders only:
# a library path relative to the current folder would let any folder the
# program is started in supply code to it.
# Usage: check-library-paths.sh PROGRAM...
set -euo pipefail
status=0
for program in "$@"; do
  # The loader lists the program's libraries and stops: the program never runs.
  search=$(LD_TRACE_LOADED_OBJECTS=1 LD_DEBUG=libs "$program" 2>&1 >/dev/null)
  relative=$(grep -E 'trying file=[^/]' <<<"$search" || true)
  if [ -n "$relative" ]; then
    echo "$program looks for libraries in the current folder:" >&2
    echo "$relative" | head -3 >&2
    status=1
  fi
done
exit $status
