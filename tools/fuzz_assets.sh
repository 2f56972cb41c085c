#!/usr/bin/env bash
# Fuzzes every loader of outside or shipped data at once: fonts, WAV sounds, PNG images, level tables,
# the save file and the service record. Builds the libFuzzer targets with the "fuzz" CMake preset
# (clang, address and undefined-behaviour sanitizers) and runs them side by side, each for the given
# time, seeded from small files of the shipped assets.
# Usage: tools/fuzz_assets.sh [seconds] [target...]   (default 120 s, every target)
# FLING_FUZZ_BUILD_DIR picks another build folder than build/fuzz. Crashing inputs land in
# <build>/fuzz_artifacts/<target>-; grown corpora are kept in <build>/fuzz_corpus/<target>;
# each target's output goes to <build>/fuzz_logs/<target>.log.
set -euo pipefail

seconds="${1:-120}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(font wav png level_table save_file system_service_record)
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FLING_FUZZ_BUILD_DIR:-$repo/build/fuzz}"

cd "$repo"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j4 --target "${targets[@]/#/fuzz_}"

seed() {  # target -> seed files
    case "$1" in
        font) echo "$repo/assets/Fonts/DroidSansFallback-Subset.ttf" ;;
        wav) find "$repo/assets/Sounds" -name '*.wav' -size -16k ;;
        png) find "$repo/assets/UI" -name '*.png' -size -8k | head -8 ;;
        level_table) echo "$repo"/assets/LevelTables/*.txt ;;
        save_file | system_service_record) echo "$repo"/tests/fuzz/corpus/"$1"/* ;;
    esac
}
max_len() {
    case "$1" in font) echo 65536 ;; wav | png) echo 32768 ;; *) echo 8192 ;; esac
}

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p "$build/fuzz_artifacts" "$build/fuzz_logs"
pids=()
for t in "${targets[@]}"; do
    corpus="$build/fuzz_corpus/$t"
    mkdir -p "$corpus"
    for f in $(seed "$t"); do cp -n "$f" "$corpus/"; done
    "$build/tests/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$build/fuzz_artifacts/$t-" -print_final_stats=1 \
        >"$build/fuzz_logs/$t.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t="${targets[$i]}"
    if wait "${pids[$i]}"; then result=ok; else result=FOUND; status=1; fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_logs/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: $result, $runs runs in $seconds s (log: $build/fuzz_logs/$t.log)"
done
exit $status
