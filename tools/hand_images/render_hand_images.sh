#!/usr/bin/env bash
# Renders assets/HandImages/Big/<hand>.png for every hand (or the hands named) from the hand
# templates, in a virtual display. Builds the tool in build/hand_images first.
#
#   tools/hand_images/render_hand_images.sh [HandName ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${FLING_BUILD_DIR:-$root/build/hand_images}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target fling_hand_images
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tools/hand_images/fling_hand_images" "$@"
