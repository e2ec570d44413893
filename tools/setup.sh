#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing) and
# configures and builds the project in build/.  Sourced by run.sh and test.sh.
set -euo pipefail

WZK_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qtkeychain-qt6-dev
  qt6-translations-l10n
  libgl1-mesa-dev libxkbcommon-dev libxcb1-dev
  libgtest-dev libbenchmark-dev
  libxml2-utils
  qt6-image-formats-plugins libopenjp2-7-dev libtag1-dev libexiv2-dev libjpeg62-turbo-dev
  libpng-dev libgif-dev libmagick++-6.q16-dev libmagickcore-6.q16-6-extra libheif-dev libjxr-dev
  libemf2svg-dev libuemf-dev libspectre-dev libdcmtk-dev
  xdg-utils desktop-file-utils shared-mime-info adwaita-icon-theme
  xvfb xauth
  strace
  poppler-utils
  tidy unrtf
  qt6-webengine-dev libjs-leaflet
  libquazip1-qt6-dev zlib1g-dev python3-docx
)

# The list, one package a line (tools/check-packages.sh reads it).
wzk_packages() {
  printf '%s\n' "${WZK_PACKAGES[@]}"
}

wzk_install_missing() {
  local missing=()
  for p in "${WZK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Missing packages, installing: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

wzk_build() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" -j "$(nproc)"
}
