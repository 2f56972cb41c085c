#!/usr/bin/env bash
# Installs every Debian package Fling needs to build, play and test. Idempotent; quiet when all is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev libsdl2-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libstb-dev
  libfmt-dev libcli11-dev libepoxy-dev libfreetype-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 libgles-dev libegl-dev mesa-utils
  fonts-dejavu-core fonts-droid-fallback python3-fonttools
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  python3
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
