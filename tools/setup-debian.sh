#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quillbox
# need, skipping those already present. Uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libfontconfig-dev libjpeg62-turbo-dev libspng-dev libdeflate-dev libisal-dev libwebp-dev libtiff-dev zlib1g-dev qt6-translations-l10n qt6-image-formats-plugins
  fonts-wine python3-fontforge
  libgtest-dev libbenchmark-dev dpkg-dev valgrind
  xvfb xauth xdotool x11-utils openbox imagemagick
  clang libclang-rt-14-dev clang-format
  lintian appstream desktop-file-utils
  hyperfine libjpeg-turbo-progs
  exfat-fuse exfatprogs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
