#!/usr/bin/env bash
# Regenerates assets/Zenlo/Fonts/DebugFont.png (the frame-rate overlay's bitmap font) from a
# monospaced TrueType font, by default Debian's DejaVu Sans Mono Bold (fonts-dejavu-core).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
font="${1:-/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf}"
out="$root/assets/Zenlo/Fonts/DebugFont.png"
tool="$(mktemp -d)/make_debug_font"
c++ -std=c++20 -O2 -Wall -Wextra -isystem /usr/include/stb "$here/make_debug_font.cpp" -o "$tool"
mkdir -p "$(dirname "$out")"
"$tool" "$font" "$out"
echo "wrote $out"
