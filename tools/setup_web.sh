#!/usr/bin/env bash
# Installs what the browser build needs beyond tools/setup.sh: Emscripten (with the acorn module its
# JavaScript optimiser loads), the tools that unpack Debian source packages, and headless Chromium
# for the page test. Idempotent; quiet when all is present.
set -euo pipefail

packages=(emscripten node-acorn dpkg-dev tcl chromium chromium-driver)

bash "$(dirname "$0")/install_packages.sh" "${packages[@]}"
