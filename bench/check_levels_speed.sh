#!/usr/bin/env bash
# Prints check_levels_x_realtime=<simulated seconds per wall second> for `fling check-levels` on
# every core this shell may use (limit them with taskset). Usage: bench/check_levels_speed.sh [table]
set -euo pipefail
cd "$(dirname "$0")/.."
fling=${FLING:-build/release/app/fling}
summary=$(SDL_AUDIODRIVER=dummy "$fling" check-levels --table "${1:-Standard}" 2>/dev/null | grep '^simulated ')
# "simulated 72.8 s in 0.51 s on 15 workers: 144x real time"
awk '{ printf "check_levels_x_realtime=%.1f\nworkers=%s\n", $2 / $5, $8 }' <<<"$summary"
