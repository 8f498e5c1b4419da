#!/usr/bin/env bash
# End-to-end test of the real program in a real X session: it is driven only
# through X input (xdotool), as a person would, and the saved cover is
# compared with quillbox-render given the same settings and offset. On the
# way it checks what only a real window manager shows: the frame the window
# asks for, that a dialog closed with Enter leaves no window behind, the
# title line, the colour dialog reached by the keyboard alone, files dropped
# from a file manager answered as copies, a save over the opened picture
# refused with the save dialog left open, a save that works after two that
# failed, and the question before a changed cover is thrown away. Screenshots
# of every page go to OUTPUT_DIR, and the window on the colours page to
# OUTPUT_DIR/window-colours.png.
#
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24" e2e-x11.sh QUILLBOX QUILLBOX_RENDER OUTPUT_DIR DRAG_SOURCE
set -euo pipefail
quillbox=$1
render=$2
out=$3
drag_source=$4
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
# The program keeps nothing between runs: its configuration folder must stay empty.
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"

step=0
shot() {
  step=$((step + 1))
  sleep 0.5
  import -window root "$out/$(printf '%02d' "$step")-$1.png"
}
fail() {
  echo "e2e: $*" >&2
  shot failure
  exit 1
}

# The picture: the renderer's own sample cover, small, as a screenshot would
# be saved: a PNG with alpha, a transparent rectangle in it.
"$render" --width 400 --height 300 --no-credit -o "$work/picture.bmp"
convert "$work/picture.bmp" -alpha set -region 120x80+20+30 -alpha transparent \
  "PNG32:$work/picture.png"

openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

"$quillbox" > "$work/quillbox.log" 2>&1 &
app=$!
pids+=($app)

window=$(xdotool search --sync --onlyvisible --name '^Quillbox$' | head -n 1) || fail "no window"
sleep 1
xdotool windowactivate --sync "$window" || true

# Client-area coordinates of the window's components.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
forward() { click 594 459; }
back() { click 517 459; }
type_into() { # x y text: replace an edit field's text
  click "$1" "$2"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 -- "$3"
}
# A checksum of a rectangle of the window's client area: x y width height.
region() { import -window "$window" -crop "${3}x${4}+${1}+${2}" +repage rgb:- | md5sum; }
page_name() { region 340 39 300 25; }
# The program's windows that show, one id a line.
shown_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | sort -u; }
dialog() { # waits for a new top-level window other than the main one
  local id
  for _ in $(seq 50); do
    id=$(xdotool getactivewindow 2>/dev/null || true)
    if [ -n "$id" ] && [ "$id" != "$window" ]; then echo "$id"; return 0; fi
    sleep 0.2
  done
  return 1
}

# The frame offers closing and moving only. _MOTIF_WM_HINTS holds flags,
# functions and decorations: functions move (4) and close (32); decorations
# border (2), title (8) and menu (16), no resize handle (4), no minimise (32)
# or maximise (64) button.
hints=$(xprop -id "$window" _MOTIF_WM_HINTS)
read -r flags functions decorations _ < <(echo "${hints#*= }" | tr -d ',')
[ $((flags & 3)) -eq 3 ] || fail "the Motif hints do not set functions and decorations: $hints"
[ $((functions)) -eq $((4 | 32)) ] || fail "the window asks for more than close and move: $hints"
[ $((decorations & (4 | 32 | 64))) -eq 0 ] || fail "the frame asks for resizing or buttons: $hints"

# The title line's rightmost white pixel, rows 0 to 26.
title_end() {
  import -window "$window" -crop 640x27+0+0 +repage txt:- |
    awk -F'[,:]' '/#F[0-9A-F]F[0-9A-F]F[0-9A-F]/ { if ($1 > end) end = $1 } END { print end + 0 }'
}

shot page0
untitled=$(title_end)

# The picture dragged from a file manager that offers copying or moving, or
# moving alone (as with Shift held): the window opens it and answers a copy,
# so the file manager keeps its file.
for offered in copy,move move; do
  "$drag_source" "$work/picture.png" "$offered" > "$work/drop-answer" 2>/dev/null &
  source_app=$!
  pids+=($source_app)
  source_window=$(xdotool search --sync --onlyvisible --name '^drag source$' | head -n 1) ||
    fail "the drag source did not show"
  sleep 0.5
  xdotool mousemove --window "$source_window" 60 40 mousedown 1
  sleep 0.3
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $((100 + 10 * i)) $((150 + 5 * i))
    sleep 0.1
  done
  xdotool mouseup 1
  for _ in $(seq 50); do kill -0 "$source_app" 2>/dev/null || break; sleep 0.2; done
  wait "$source_app" || fail "the drag source failed (offering $offered)"
  answer=$(cat "$work/drop-answer")
  [ "$answer" = copy ] || fail "a drag offering $offered was answered '$answer', not copy"
  [ -f "$work/picture.png" ] || fail "the dropped picture is gone (offering $offered)"
  [ "$(shown_windows)" = "$window" ] || fail "the dropped picture did not open (offering $offered)"
  [ "$(title_end)" -gt "$untitled" ] || fail "the title line does not name the dropped picture"
  shot dropped-$offered
done
xdotool windowactivate --sync "$window" || true

type_into 560 155 "Quillbox" # the caption
click 489 99 # "Открыть изображение"
dialog >/dev/null || fail "the open dialog did not appear"
shot open-dialog
# The path typed so that the file name box's completion list shows, then Enter.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 -- "$work/picture.png"
sleep 1
[ "$(shown_windows | wc -l)" -ge 3 ] || fail "the completion list did not show"
shot open-completion
xdotool key Return
sleep 1
[ "$(shown_windows)" = "$window" ] ||
  fail "windows of the closed dialog stay: $(shown_windows | tr '\n' ' ')"
shot page0-opened

# The title line names the file only, so it ends well inside the window; the
# whole path ran off its right edge.
end=$(title_end)
[ "$end" -gt 300 ] && [ "$end" -lt 600 ] ||
  fail "the title line ends at x = $end, not where the file name alone would"

# One click on "Далее >" reaches the size page: nothing swallows it.
before=$(page_name)
forward; shot page1-size
[ "$(page_name)" != "$before" ] || fail "the first click on Далее > did not reach the size page"
forward; shot page2-colours

# Drag the picture in the preview, fitted to 280 × 210 for the 800 × 600
# cover. Its top depends on the window frame's size, so it is found on the
# screen: the first row of the still white cover in the preview's column.
import -window "$window" "$work/client.png"
preview_top=$(convert "$work/client.png" -crop 1x480+170+0 +repage txt:- |
  awk -F'[,:]' '/#FFFFFF/ && !found { print $2; found = 1 }')
[ -n "$preview_top" ] || fail "the preview was not found"

# A blue gradient: the top colour's fields, then the bottom colour's.
top=(16 38 84); bottom=(96 150 204)
for i in 0 1 2; do
  type_into $((454 + 44 * i)) 89 "${top[$i]}"
  type_into $((454 + 44 * i)) 123 "${bottom[$i]}"
done
# The colour dialog by keyboard alone: Tab from the last colour field goes
# to the transparent colour's label, and Space opens its dialog.
xdotool key Tab
xdotool key space
sleep 0.5
dialog >/dev/null || fail "the colour dialog did not open from the keyboard"
shot colour-dialog-by-keyboard
xdotool key Escape
sleep 0.5
[ "$(shown_windows)" = "$window" ] ||
  fail "windows of the closed colour dialog stay: $(shown_windows | tr '\n' ' ')"
xdotool windowactivate --sync "$window" || true

x1=140; y1=105; x2=200; y2=135
xdotool mousemove --window "$window" $((30 + x1)) $((preview_top + y1)) mousedown 1
sleep 0.3
for i in 1 2 3 4 5 6; do
  xdotool mousemove --window "$window" $((30 + x1 + (x2 - x1) * i / 6)) $((preview_top + y1 + (y2 - y1) * i / 6))
  sleep 0.1
done
xdotool mouseup 1
shot page2-dragged
# Dragging recomposed the whole cover: the window as the README shows it.
import -window "$window" "$out/window-colours.png"

# Preview position to cover position: x * 800 / 280, rounded half to even.
to_cover() { # value coverSize previewSize
  local num=$(($1 * $2)) q r
  q=$((num / $3)); r=$((num % $3))
  if [ $((2 * r)) -gt "$3" ] || { [ $((2 * r)) -eq "$3" ] && [ $((q % 2)) -eq 1 ]; }; then q=$((q + 1)); fi
  echo "$q"
}
dx=$(($(to_cover $x2 800 280) - $(to_cover $x1 800 280)))
dy=$(($(to_cover $y2 600 210) - $(to_cover $y1 600 210)))

forward; shot page3-reflection
# A bad value: the failure box appears; dismiss it, go back and mend it.
type_into 539 106 "abc"
forward
dialog >/dev/null || fail "no failure box for a bad field"
shot failure-box
xdotool key Return
sleep 0.5
back; shot back-to-colours
forward; shot page3-again
type_into 539 106 "200"
forward; shot page4-shadow
forward; shot page5-save

# Two saves that fail, into a folder that does not exist: each shows its
# failure and leaves the wizard on the last page. The credit line is then
# not drawn again over itself, so the saved cover below is still the
# renderer's.
for attempt in 1 2; do
  forward
  dialog >/dev/null || fail "the save dialog did not appear (attempt $attempt)"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 10 -- "$work/no such folder/saved.bmp"
  xdotool key Return
  sleep 1
  dialog >/dev/null || fail "no failure box for a save that cannot be written"
  shot save-failed-$attempt
  xdotool key Return
  sleep 0.5
done

forward # "Далее >" on the last page: the save dialog
save_dialog=$(dialog) || fail "the save dialog did not appear"
shot save-dialog
# The opened picture, by its name and through a link, is refused in a box
# over the dialog, which stays open; the picture keeps its bytes.
cp "$work/picture.png" "$work/picture-before.png"
ln -s picture.png "$work/link to the picture.png"
for over in "$work/picture.png" "$work/link to the picture.png"; do
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 10 -- "$over"
  xdotool key Return
  sleep 1
  refusal=$(dialog) || fail "nothing came up for a save over the picture ($over)"
  [ "$refusal" != "$save_dialog" ] && [ "$(xdotool getwindowname "$refusal")" = Quillbox ] ||
    fail "no refusal for a save over the picture ($over)"
  shot save-over-the-picture-refused
  xdotool key Return
  sleep 0.5
  [ "$(xdotool getactivewindow)" = "$save_dialog" ] ||
    fail "the save dialog did not stay open after the refusal ($over)"
  cmp -s "$work/picture.png" "$work/picture-before.png" || fail "the picture was written over"
done
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 10 -- "$work/saved.bmp"
xdotool key Return
sleep 1
shot saved

[ -s "$work/saved.bmp" ] || fail "no cover was saved"
"$render" --caption "Quillbox" --offset "$dx,$dy" --top "$(IFS=,; echo "${top[*]}")" \
  --bottom "$(IFS=,; echo "${bottom[*]}")" -o "$work/expected.bmp" "$work/picture.png"
cp "$work/saved.bmp" "$work/expected.bmp" "$out/"
cmp "$work/saved.bmp" "$work/expected.bmp" || fail "the saved cover differs from quillbox-render's (offset $dx,$dy)"

# The picture dragged after the save: "Выход" asks before the changed cover
# is thrown away. No, the default, keeps the window; yes closes it.
xdotool mousemove --window "$window" $((30 + x2)) $((preview_top + y2)) mousedown 1
sleep 0.3
xdotool mousemove --window "$window" $((30 + x2 + 20)) $((preview_top + y2 + 10))
sleep 0.2
xdotool mouseup 1
click 434 459 # "Выход"
question=$(dialog) || fail "Выход did not ask about the changed cover"
[ "$(xdotool getwindowname "$question")" = Quillbox ] || fail "the question is not titled Quillbox"
shot quit-question
xdotool key Escape
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the program ended although the answer was no"
[ "$(shown_windows)" = "$window" ] || fail "the question stays: $(shown_windows | tr '\n' ' ')"
click 434 459 # "Выход"
dialog >/dev/null || fail "Выход did not ask again"
xdotool key Tab space # from no to yes
for _ in $(seq 25); do kill -0 "$app" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$app" 2>/dev/null; then fail "the program did not end on Выход"; fi
wait "$app" || fail "the program ended with a failure code"
left=$(find "$XDG_CONFIG_HOME" -mindepth 1)
[ -z "$left" ] || fail "the run left settings behind: $left"
echo "e2e: saved cover matches quillbox-render (offset $dx,$dy); screenshots in $out"
