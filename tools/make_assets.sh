#!/usr/bin/env bash
# Regenerates every generated asset, in the order the generators depend on each other, and rewrites
# assets/GENERATED.txt: the list of generated files and the script that writes each. A file listed
# there is overwritten by the next run; edit its generator instead. Files not listed are hand-written.
#
#   tools/make_assets.sh            regenerate everything
#   tools/make_assets.sh --check    regenerate, then fail if anything differs from the committed files
#
# The hand pictures (tools/hand_images/render_hand_images.sh) need a build and a GPU context, so they
# are not run here; they are listed as generated all the same.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
check=0
[[ "${1:-}" == "--check" ]] && check=1

manifest="assets/GENERATED.txt"
entries="$(mktemp)"
stamp="$(mktemp)"
trap 'rm -f "$entries" "$stamp"' EXIT

# Runs one generator and records every asset file it wrote (files written after the stamp).
step() {
    local name="$1"
    shift
    touch "$stamp"
    sleep 0.01  # file times are coarse: keep the previous step's writes older than the stamp
    "$@" >/dev/null
    find assets -type f -newer "$stamp" ! -path "$manifest" -printf "%p\t$name\n" >>"$entries"
}

# Clips and the enemy come before the levels that place enemies; the demo level copies Level01.
step tools/make_animations.py python3 tools/make_animations.py
step tools/make_reaction_effects.py python3 tools/make_reaction_effects.py
step tools/make_enemy_prefab.py python3 tools/make_enemy_prefab.py
step tools/make_hand_assets.py python3 tools/make_hand_assets.py
step tools/make_levels.py python3 tools/make_levels.py
step tools/make_gimmick_levels.py python3 tools/make_gimmick_levels.py
step tools/make_force_motion_levels.py python3 tools/make_force_motion_levels.py
step tools/make_device_and_mover_levels.py python3 tools/make_device_and_mover_levels.py
step tools/make_enemy_and_hazard_levels.py python3 tools/make_enemy_and_hazard_levels.py
step tools/make_puzzle_and_weapon_levels.py python3 tools/make_puzzle_and_weapon_levels.py
step tools/make_vehicle_and_cup_levels.py python3 tools/make_vehicle_and_cup_levels.py
step tools/make_effect_levels.py python3 tools/make_effect_levels.py
step tools/make_held_levels.py python3 tools/make_held_levels.py
step tools/make_moving_hole_levels.py python3 tools/make_moving_hole_levels.py
step tools/make_light_effect_levels.py python3 tools/make_light_effect_levels.py
step tools/make_weapon_levels.py python3 tools/make_weapon_levels.py
# The tables list only levels whose file exists, so they are written once every level is.
step tools/make_levels.py python3 tools/make_levels.py --tables
step tools/make_demo_level.py python3 tools/make_demo_level.py
step tools/make_ui_images.py python3 tools/make_ui_images.py
step tools/make_main_ui.py python3 tools/make_main_ui.py
step tools/make_sounds.py python3 tools/make_sounds.py
# Debian's own python3 has python3-fonttools.
step tools/make_cjk_font.py /usr/bin/python3 tools/make_cjk_font.py
step tools/debug_font/make_debug_font.sh bash tools/debug_font/make_debug_font.sh
find assets/HandImages/Big -type f -name "*.png" -printf "%p\ttools/hand_images/render_hand_images.sh\n" >>"$entries"

{
    echo "# Generated assets: each line is a file and the script that writes it (tools/make_assets.sh"
    echo "# runs them all and rewrites this list). Edit the script, not the file. Any other file under"
    echo "# assets/ is written by hand."
    sed 's|^assets/||' "$entries" | LC_ALL=C sort -u
} >"$manifest"

if ((check)); then
    if ! git diff --quiet -- assets || [[ -n "$(git ls-files --others --exclude-standard -- assets)" ]]; then
        echo "make_assets: the committed assets differ from what the generators write:" >&2
        git status --short -- assets >&2
        exit 1
    fi
fi
