#!/usr/bin/env bash
# Builds the fuzz flavour (clang, into build-fuzz/ or BUILD_DIR) and runs each
# fuzz target for FUZZ_SECONDS (15 by default), FUZZ_JOBS at once (the core
# count by default). PRESET=asan runs the targets of the sanitizer build
# instead, which builds them too (CI does, so they are built once). A crash or
# a sanitizer report prints the end of that target's log and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
export PRESET="${PRESET:-fuzz}"
if [[ "$PRESET" != fuzz && "$PRESET" != asan ]]; then
    echo "fuzz.sh: PRESET must be fuzz or asan (the clang builds with fuzz targets), not $PRESET" >&2
    exit 2
fi
source scripts/flavour.sh
BUILD_DIR="$BUILD_DIR" ./scripts/build.sh "$@"
export FUZZ_SECONDS="${FUZZ_SECONDS:-15}"
jobs="${FUZZ_JOBS:-$(nproc)}"

fuzz_one() {
    local target=$1
    echo "fuzzing $(basename "$target") for ${FUZZ_SECONDS} s"
    "$target" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=0 \
        >/dev/null 2>"$target.log" && return 0
    echo "fuzz: $(basename "$target") failed; the end of $target.log:"
    tail -50 "$target.log"
    return 1
}
export -f fuzz_one
printf '%s\n' "$BUILD_DIR"/fuzz/*_fuzz | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {}
