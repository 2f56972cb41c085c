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

bash "$(dirname "$0")/install_packages.sh" "${packages[@]}"
