#!/usr/bin/env bash
# Soak run: the bot plays many levels in a row headless under AddressSanitizer, UBSan and
# LeakSanitizer. Passes when the game ends normally, no sanitizer reported anything and the
# resident memory after the last level is within 10% of that after an early one (a leak or an
# ever-growing cache shows as growth).
#
#   tools/soak.sh [--levels N] [--early N] [--build-dir DIR] [--log FILE]
#
# Builds the "asan" preset's `fling` target (in build/asan unless --build-dir says otherwise).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/asan"
levels=200
early=20
log=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --levels) levels=$2; shift 2 ;;
        --early) early=$2; shift 2 ;;
        --build-dir) build=$2; shift 2 ;;
        --log) log=$2; shift 2 ;;
        -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
        *) echo "soak: unknown argument \"$1\" (see --help)" >&2; exit 2 ;;
    esac
done
if ! [[ "$levels" =~ ^[0-9]+$ && "$early" =~ ^[0-9]+$ ]] || (( early < 1 || early >= levels )); then
    echo "soak: need 1 <= --early < --levels (got early=$early levels=$levels)" >&2
    exit 2
fi

(cd "$root" && cmake --preset asan -B "$build" >/dev/null)
cmake --build "$build" --target fling

data=$(mktemp -d "${TMPDIR:-/tmp}/fling-soak-XXXXXX")
trap 'rm -rf "$data"' EXIT
[[ -n "$log" ]] || log="$data/soak.log"

# Every report is fatal and goes to the log; leaks are checked at exit. A small quarantine keeps
# freed memory from counting as resident growth while it fills up.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:quarantine_size_mb=16:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:${LSAN_OPTIONS:-}"
export FLING_REPORT_RSS=1

echo "soak: $levels levels under ASan/UBSan/LSan, log in $log"
start=$(date +%s)
status=0
# A cap of two simulated minutes per level, so a stuck level cannot hang the run.
"$build/app/fling" --headless --autoplay --seed 1 --data-dir "$data/data" --levels "$levels" \
    --seconds $((levels * 120)) >"$log" 2>&1 || status=$?
wall=$(($(date +%s) - start))

failed=0
fail() {
    echo "soak: FAIL: $*" >&2
    failed=1
}
(( status == 0 )) || fail "fling exited with status $status"
if grep -nE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer' \
    "$log" | head -20 >&2; then
    fail "a sanitizer reported an error (see $log)"
fi

# The n-th level-end line, whatever level index it has (a failed level repeats its index).
rss_after() { grep -E '^level [0-9]+ end .* rss_kb=[0-9]+' "$log" | sed -n "$1p" | sed -E 's/.*rss_kb=([0-9]+).*/\1/'; }
ended=$(grep -cE '^level [0-9]+ end ' "$log" || true)
(( ended >= levels )) || fail "only $ended of $levels levels ended"
rss_early=$(rss_after "$early")
rss_last=$(rss_after "$levels")
if [[ -n "$rss_early" && -n "$rss_last" ]]; then
    growth=$(awk -v a="$rss_early" -v b="$rss_last" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')
    echo "soak: rss after level $early: $rss_early kB, after level $levels: $rss_last kB ($growth%)"
    awk -v a="$rss_early" -v b="$rss_last" 'BEGIN { exit !(b <= a * 1.10 && b >= a * 0.90) }' ||
        fail "resident memory moved by $growth% (limit 10%)"
else
    fail "no resident memory figures for levels $early and $levels"
fi
echo "soak: $ended levels, simulated $(grep -E '^level [0-9]+ end ' "$log" | tail -1 | sed -E 's/.* t=([0-9.]+).*/\1/') s, wall $wall s"
if (( failed )); then
    [[ "$log" == "$data/soak.log" ]] && cp "$log" "${TMPDIR:-/tmp}/fling-soak-failed.log" &&
        echo "soak: log kept in ${TMPDIR:-/tmp}/fling-soak-failed.log" >&2
    exit 1
fi
echo "soak: PASS"
