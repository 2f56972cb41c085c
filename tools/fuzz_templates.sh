#!/usr/bin/env bash
# Fuzzes the template parser: builds the libFuzzer target with the "fuzz" CMake preset (clang,
# address and undefined-behaviour sanitizers) and runs it on the seed templates.
# Usage: tools/fuzz_templates.sh [seconds]   (default 60)
# FLING_FUZZ_BUILD_DIR picks another build folder than build/fuzz. Crashing inputs land in
# <build>/fuzz_artifacts/; the grown corpus is kept in <build>/fuzz_corpus/templates.
set -euo pipefail

seconds="${1:-60}"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FLING_FUZZ_BUILD_DIR:-$repo/build/fuzz}"

cd "$repo"
cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_templates -j"$(nproc)"

corpus="$build/fuzz_corpus/templates"
artifacts="$build/fuzz_artifacts/"
mkdir -p "$corpus" "$artifacts"
cp -n "$repo"/tests/fuzz/corpus/templates/*.json "$corpus"/

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
"$build/tests/fuzz/fuzz_templates" "$corpus" \
    -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -dict="$repo/tests/fuzz/template.dict" -artifact_prefix="$artifacts" -print_final_stats=1
