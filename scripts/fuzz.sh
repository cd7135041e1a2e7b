#!/usr/bin/env bash
# Usage: scripts/fuzz.sh [SECONDS] [configure arguments...]
# Builds the fuzz flavour (clang, into build-fuzz/ or BUILD_DIR) and runs each
# fuzz target for SECONDS (else FUZZ_SECONDS, else 15), side by side,
# FUZZ_JOBS at once (the core count by default). PRESET=asan runs the targets
# of the sanitizer build instead, which builds them too (CI does, so they are
# built once). Each target starts from its corpus in BUILD_DIR/fuzz/corpus/,
# seeded from the real files it reads (data files, scripts, the policy text,
# pictures); what a run finds stays there for the next. The targets that read
# JSON get its tokens as a dictionary (fuzz/json.dict). Each target's line
# says how many inputs it ran; a crash or a sanitizer report prints the end
# of that target's log and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
export PRESET="${PRESET:-fuzz}"
if [[ "$PRESET" != fuzz && "$PRESET" != asan ]]; then
    echo "fuzz.sh: PRESET must be fuzz or asan (the clang builds with fuzz targets), not $PRESET" >&2
    exit 2
fi
# Configure arguments start with '-'; anything else first is the duration
# (an empty one too, which is refused below rather than taken as none).
if [[ $# -gt 0 && "$1" != -* ]]; then
    FUZZ_SECONDS=$1
    shift
else
    FUZZ_SECONDS="${FUZZ_SECONDS:-15}"
fi
export FUZZ_SECONDS
# 0 would mean "for ever" to libFuzzer.
if [[ ! "$FUZZ_SECONDS" =~ ^[1-9][0-9]{0,6}$ ]]; then
    echo "fuzz.sh: the duration must be a whole number of seconds from 1 to 9999999, not \"$FUZZ_SECONDS\"" >&2
    exit 2
fi
source scripts/flavour.sh
BUILD_DIR="$BUILD_DIR" ./scripts/build.sh "$@"
jobs="${FUZZ_JOBS:-$(nproc)}"
export CORPUS_ROOT="$BUILD_DIR/fuzz/corpus"

# Copies the real files a target reads into its corpus folder ($2).
seed_corpus() {
    local name=$1 corpus=$2 file
    case "$name" in
    data_files_fuzz) # the file's name on the first line, then its bytes
        for file in content/data/*.json; do
            { basename "$file"; cat "$file"; } >"$corpus/seed-$(basename "$file")"
        done
        ;;
    script_fuzz) cp content/scripts/*.json "$corpus/" ;;
    config_fuzz) cp fuzz/seeds/config/*.json "$corpus/" ;;
    policy_base64_fuzz) cp tests/game/ads/fixtures/UserContent.txt "$corpus/" ;;
    picture_fuzz) find content/streaming \( -name '*.jpg' -o -name '*.png' \) -print0 | xargs -0 -r cp -t "$corpus/" ;;
    esac
}
export -f seed_corpus

fuzz_one() {
    local target=$1 name
    name=$(basename "$target")
    local corpus="$CORPUS_ROOT/$name" options=()
    mkdir -p "$corpus"
    seed_corpus "$name" "$corpus"
    case "$name" in
    data_files_fuzz | config_fuzz | script_fuzz) options=(-dict=fuzz/json.dict) ;;
    esac
    if "$target" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=1 \
        "${options[@]}" "$corpus" >/dev/null 2>"$target.log"; then
        local runs
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$target.log")
        echo "fuzzed $name for ${FUZZ_SECONDS} s: ${runs:-?} runs, no crash"
        return 0
    fi
    echo "fuzz: $name failed; the end of $target.log:"
    tail -50 "$target.log"
    return 1
}
export -f fuzz_one
printf '%s\n' "$BUILD_DIR"/fuzz/*_fuzz | xargs -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {}
