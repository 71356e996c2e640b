#!/usr/bin/env bash
# Installs the Debian packages Vantrel needs to build, run and test. Idempotent:
# asks apt only for what is missing. Source it or run it; needs root (or sudo).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config python3
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins
  libgl-dev libegl-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  libassimp-dev libgif-dev libimagequant-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev libwmf-dev
  fonts-urw-base35 fonts-dejavu-core fonts-liberation2
  xvfb xauth googletest libgtest-dev libbenchmark-dev
  desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
