#!/usr/bin/env bash
# Builds the Debian package from a configured, built tree and checks it as a
# distribution would: what it installs and declares (unpacked with dpkg -x
# into a scratch root), lintian, the AppStream metadata and the desktop
# entry. Run as root, it also installs the package into this machine with apt,
# as a user would, runs the installed renderer and removes the package again.
# Usage: check-package.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(cd "$1" && pwd)
app_id=$2
scratch=$(mktemp -d)
installed=""
cleanup() {
  if [ -n "$installed" ]; then
    echo "removing the installed package"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=600 \
      -o Dpkg::Use-Pty=0 quillbox || echo "could not remove quillbox: apt-get purge quillbox"
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
# An interrupted check still removes what it installed.
trap 'exit 1' INT TERM

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/quillbox_*.deb)
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo qt6-qpa-plugins qt6-translations-l10n; do
  grep -q "$needed" <<<"$depends" || { echo "missing dependency: $needed"; exit 1; }
done

root="$scratch/root"
dpkg -x "$deb" "$root"
desktop=usr/share/applications/$app_id.desktop
metainfo=usr/share/metainfo/$app_id.metainfo.xml
for file in usr/bin/quillbox usr/bin/quillbox-render \
            usr/share/man/man1/quillbox.1.gz usr/share/man/man1/quillbox-render.1.gz \
            usr/share/doc/quillbox/copyright usr/share/doc/quillbox/changelog.Debian.gz \
            "$desktop" "$metainfo" \
            usr/share/icons/hicolor/scalable/apps/quillbox.svg \
            usr/share/icons/hicolor/256x256/apps/quillbox.png; do
  [ -e "$root/$file" ] || { echo "not installed: /$file"; exit 1; }
done
grep -q '^Categories=.*Graphics' "$root/$desktop"
grep -q '^Name\[ru\]=' "$root/$desktop"

# The package, its changelog and the AppStream releases name one version.
version=$(dpkg-deb -f "$deb" Version)
zcat "$root/usr/share/doc/quillbox/changelog.Debian.gz" > "$scratch/changelog"
changelog_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
release_version=$(grep -o -m1 '<release version="[^"]*"' "$root/$metainfo" | cut -d'"' -f2)
echo "version: $version, changelog: $changelog_version, AppStream release: $release_version"
[ "$changelog_version" = "$version" ] || { echo "the changelog's top entry is not $version"; exit 1; }
[ "$release_version" = "${version%-*}" ] || { echo "the latest AppStream release is not ${version%-*}"; exit 1; }

echo "== lintian"
# Errors and warnings fail; the informational tags are shown for the record.
# One warning is suppressed: initial-upload-closes-no-bugs asks the first
# changelog entry to close the bug that announced the package to Debian (an
# ITP). This package is built by the project itself and has no such bug; an
# upload to Debian would close its own.
suppressed=initial-upload-closes-no-bugs
echo "suppressed: $suppressed (no Debian bug for the first entry to close)"
lintian --fail-on error,warning --display-info --suppress-tags "$suppressed" "$deb"

echo "== AppStream metadata"
appstreamcli validate --no-net "$root/$metainfo"
# The metadata launches the desktop entry that the package installs.
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$root/$metainfo" ||
  { echo "the AppStream metadata does not launch $app_id.desktop"; exit 1; }

echo "== desktop entry"
# desktop-file-validate fails only on errors; its warnings count too.
remarks=$(desktop-file-validate --no-hints "$root/$desktop")
[ -z "$remarks" ] || { echo "$remarks"; exit 1; }

version_line=$("$root/usr/bin/quillbox-render" --version)
echo "unpacked: $version_line"
[[ "$version_line" == "quillbox-render "* ]]

echo "== installing with apt"
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed into this machine"
  exit 0
fi
if dpkg-query -W -f='${Status}' quillbox 2>/dev/null | grep -q 'ok installed'; then
  echo "quillbox is already installed on this machine: left as it is, not replaced"
  exit 0
fi
# apt reads local packages as its own unprivileged user.
chmod a+rx "$scratch" "$scratch/out"
installed=yes
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  -o DPkg::Lock::Timeout=600 -o Dpkg::Use-Pty=0 "$deb"
version_line=$(/usr/bin/quillbox-render --version)
echo "installed: $version_line"
[ "$version_line" = "quillbox-render ${version%-*}" ]
/usr/bin/quillbox-render --caption Quillbox -o "$scratch/cover.bmp"
[ "$(head -c 2 "$scratch/cover.bmp")" = BM ] || { echo "the installed renderer wrote no BMP"; exit 1; }
echo "the installed renderer wrote a cover"
