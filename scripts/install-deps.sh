#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with. Idempotent; asks for
# root (through sudo) only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  gstreamer1.0-tools timgm6mb-soundfont
  libminizip-dev zlib1g-dev libgif-dev libcrypt-dev libcurl4-openssl-dev
  libx11-dev libxi-dev libxtst-dev libxss-dev libxres-dev
  xdg-utils xvfb xauth x11-utils x11-xserver-utils fonts-liberation2 fontconfig
  python3 python3-xlib zip unzip desktop-file-utils libxml2-utils
  strace dbus-daemon openbox
  # Only the benches' peers: an image viewer and a thumbnail maker.
  feh imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && { echo "All packages present."; exit 0; }

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Missing packages: ${missing[*]}; run this script as root." >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
