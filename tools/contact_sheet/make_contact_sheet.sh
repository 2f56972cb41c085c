#!/usr/bin/env bash
# A contact sheet of how the game looks: for each level named (default: a handful across the
# table), the bot's aim, the frame after a catch, a throw in flight and the completed level, one
# row per level, plus the hand selection window. Builds the picture tool in the release build.
#
#   tools/contact_sheet/make_contact_sheet.sh OUT_DIR [Level ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:?usage: make_contact_sheet.sh OUT_DIR [Level ...]}"
shift
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(Level01 Level06 Level11 Level16 Level13)  # each theme, then the towers
build="${FLING_BUILD_DIR:-$root/build/release}"
cmake --build "$build" --target fling_moments >/dev/null
mkdir -p "$out"
first=1
for level in "${levels[@]}"; do
    extra=()
    [ $first -eq 1 ] && extra=(--hand-window)
    first=0
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$build/tools/contact_sheet/fling_moments" --level "$level" --out "$out" "${extra[@]}" ||
        echo "make_contact_sheet: $level: some moments are missing" >&2
done
tiles=()
for level in "${levels[@]}"; do
    for moment in aim catch throw complete; do
        f="$out/${level}_$moment.png"
        if [ -f "$f" ]; then tiles+=("$f"); else tiles+=("null:"); fi
    done
done
montage "${tiles[@]}" -tile 4x -geometry 216x384+4+4 -background '#202020' "$out/moments_sheet.png"
if [ -f "$out/hand_window.png" ]; then
    convert "$out/hand_window.png" -resize x768 "$out/hand_window_small.png"
    convert "$out/moments_sheet.png" "$out/hand_window_small.png" -background '#202020' -gravity north +append \
        "$out/contact_sheet.png"
    rm "$out/hand_window_small.png"
else
    cp "$out/moments_sheet.png" "$out/contact_sheet.png"
fi
echo "$out/contact_sheet.png"
