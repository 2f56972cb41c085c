#!/usr/bin/env bash
# Installs what the browser build needs beyond tools/setup.sh: Emscripten (with the acorn module its
# JavaScript optimiser loads), the tools that unpack Debian source packages, and headless Chromium
# for the page test. Idempotent; quiet when all is present.
set -euo pipefail

packages=(emscripten node-acorn dpkg-dev tcl chromium chromium-driver)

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
