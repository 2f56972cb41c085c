#!/usr/bin/env bash
# Fails when a C++ source of ours differs from what clang-format (with the repo's .clang-format)
# writes; prints the files. `--fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find app bench engine foundation game services tests -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -E '^[^:]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
    echo "check_format: these files are not clang-formatted (fix with tools/check_format.sh --fix):"
    echo "$bad"
    exit 1
fi
