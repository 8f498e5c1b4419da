#!/usr/bin/env bash
# Builds the Debian package from a configured, built tree, unpacks it into a
# scratch root with dpkg -x and checks what it installs and declares.
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/quillbox_*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo qt6-qpa-plugins; do
  grep -q "$needed" <<<"$depends" || { echo "missing dependency: $needed"; exit 1; }
done

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/quillbox usr/bin/quillbox-render \
            usr/share/man/man1/quillbox-render.1 \
            usr/share/applications/quillbox.desktop \
            usr/share/icons/hicolor/scalable/apps/quillbox.svg \
            usr/share/icons/hicolor/256x256/apps/quillbox.png; do
  [ -e "$root/$file" ] || { echo "not installed: /$file"; exit 1; }
done
grep -q '^Categories=.*Graphics' "$root/usr/share/applications/quillbox.desktop"
grep -q '^Name\[ru\]=' "$root/usr/share/applications/quillbox.desktop"

version=$("$root/usr/bin/quillbox-render" --version)
echo "installed: $version"
[[ "$version" == "quillbox-render "* ]]
