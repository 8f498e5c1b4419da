#!/usr/bin/env bash
# On a volume that takes names without regard to letter case, as the FAT and
# exFAT of USB sticks and SD cards do, "PIC.png" is "pic.png": a run must
# refuse an output that is one of its inputs or another output under any
# spelling, and write nothing. The volume is an exFAT image mounted through
# FUSE, which even gives each spelling an inode number of its own.
# Usage: check-case-folding.sh QUILLBOX-RENDER
# Exits 77 (skipped) where no volume can be mounted: not root, or no FUSE.
set -euo pipefail
render=$1
skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "mounting a volume needs root"
for tool in mkfs.exfat mount.exfat-fuse losetup; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
[ -c /dev/fuse ] || skip "no /dev/fuse"

work=$(mktemp -d)
mounted=""
loop=""
cleanup() {
  cd /
  if [ -n "$mounted" ]; then umount "$work/stick" || true; fi
  if [ -n "$loop" ]; then losetup -d "$loop" || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
truncate -s 64M "$work/stick.img"
mkfs.exfat "$work/stick.img" >/dev/null
loop=$(losetup -f --show "$work/stick.img") || skip "no loop device"
mkdir "$work/stick"
mount.exfat-fuse "$loop" "$work/stick" >/dev/null 2>&1 || skip "the exFAT image does not mount"
mounted=yes
cd "$work/stick"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
listing() { find . -type f -exec sha256sum {} + | sort; }

# Runs the renderer, expects a usage error that names `named`, and nothing written.
expect_refused() {
  local named=$1; shift
  local before after err status=0
  before=$(listing)
  err=$("$render" "$@" 2>&1 >/dev/null) || status=$?
  after=$(listing)
  [ "$status" -eq 2 ] || fail "$* exited $status: $err"
  [[ $err == *"$named"* ]] || fail "$* does not name $named: $err"
  [ "$before" = "$after" ] || fail "$* changed the volume"
}

export QT_QPA_PLATFORM=offscreen
"$render" -o pic.png
mkdir dir
"$render" --width 320 --height 240 -o dir/shot.bmp
"$render" --width 200 --height 100 -o ё.bmp
printf '[{"output": "M.JSON", "format": "bmp"}]' >m.json
printf '[{"output": "A.bmp"}, {"output": "b.bmp"}, {"output": "a.bmp"}]' >two.json
printf '[{"picture": "pic.png", "output": "x.bmp"}, {"picture": "dir/shot.bmp", "output": "PIC.png"}]' >other.json

expect_refused "its own picture" -o PIC.png pic.png
expect_refused "its own picture" -o Pic.PNG -- pic.png
expect_refused "the manifest" --manifest m.json
expect_refused "covers 1 and 3" --manifest two.json
expect_refused "its own picture" -o DIR/shot.bmp dir/shot.bmp
expect_refused "its own picture" -o Ё.bmp ё.bmp
expect_refused "the picture of cover 1" --manifest other.json

# Spellings that name other files are no collision, and nothing is left behind.
"$render" -o cover.png pic.png || fail "a cover beside its picture was refused"
[ -s cover.png ] || fail "cover.png was not written"
"$render" -o DIR/other.bmp dir/shot.bmp || fail "a cover in the folder spelt otherwise was refused"
[ -s dir/other.bmp ] || fail "dir/other.bmp was not written"
leftovers=$(find . -name '.quillbox-*')
[ -z "$leftovers" ] || fail "left behind: $leftovers"

[ "$failures" -eq 0 ] || exit 1
echo "case-folding volume: every collision refused"
