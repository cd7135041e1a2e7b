#!/usr/bin/env bash
# Builds the fuzz flavour (clang, into build-fuzz/ or BUILD_DIR) and runs each
# fuzz target for FUZZ_SECONDS (15 by default). A crash or a sanitizer report
# prints the end of that target's log and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
export PRESET=fuzz
source scripts/flavour.sh
BUILD_DIR="$BUILD_DIR" ./scripts/build.sh "$@"
seconds="${FUZZ_SECONDS:-15}"
for target in "$BUILD_DIR"/fuzz/*_fuzz; do
    echo "fuzzing $(basename "$target") for ${seconds} s"
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
        >/dev/null 2>"$target.log" || { tail -50 "$target.log"; exit 1; }
done
