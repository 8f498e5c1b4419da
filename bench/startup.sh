#!/usr/bin/env bash
# Times the wizard's start-up against a bare Qt program on the same X display:
# from process start to its window being mapped (the moment it appears), and
# the CPU it has spent by then. The bare program is QApplication + one QLabel
# (bench/BareQtWindow.cpp). The two are run in turns so that both see the same
# load, on a display of their own (Xvfb without a window manager).
# Usage: bench/startup.sh [ROUNDS]   (default 20 rounds of 5 starts each)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
tools/setup-debian.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBOX_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j 2 --target quillbox bare_qt_window startup_probe >/dev/null

probe=$PWD/build/bench/bench/startup_probe
wizard=$PWD/build/bench/app/quillbox
bare=$PWD/build/bench/bench/bare_qt_window
scratch=$(mktemp -d)
display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
export DISPLAY=$display XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# One start of each first, unmeasured: the files are in the page cache then.
"$probe" 1 "$bare" >/dev/null
"$probe" 1 "$wizard" >/dev/null
for _ in $(seq "$rounds"); do
  "$probe" 5 "$bare" >>"$scratch/bare"
  "$probe" 5 "$wizard" >>"$scratch/wizard"
done

median() { sort -n -k"$2" "$1" | awk -v k="$2" '{ v[NR] = $k } END { print v[int((NR + 1) / 2)] }'; }
# CPU comes in 10 ms ticks: their mean, not their median, tells 1 ms apart.
mean() { awk -v k="$2" '{ s += $k } END { printf "%.2f", s / NR }' "$1"; }
bare_wall=$(median "$scratch/bare" 1); bare_cpu=$(mean "$scratch/bare" 2)
wizard_wall=$(median "$scratch/wizard" 1); wizard_cpu=$(mean "$scratch/wizard" 2)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '%-28s %9s %9s\n' "$((rounds * 5)) starts each" "wall ms" "CPU ms"
printf '%-28s %9s %9s\n' "" "(median)" "(mean)"
printf '%-28s %9s %9s\n' "bare QApplication + QLabel" "$bare_wall" "$bare_cpu"
printf '%-28s %9s %9s\n' "quillbox" "$wizard_wall" "$wizard_cpu"
printf '%-28s %9s %9s   (goal: at most 1.20)\n' "ratio" \
  "$(ratio "$wizard_wall" "$bare_wall")" "$(ratio "$wizard_cpu" "$bare_cpu")"
