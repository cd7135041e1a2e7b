#!/usr/bin/env bash
# Configures and builds one flavour, after the package check: PRESET=dev
# (default, into build/), release, asan or fuzz (into build-<preset>/; these
# two build with clang), or
# BUILD_DIR for another directory; BUILD_TYPE overrides the preset's build
# type. Extra arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/flavour.sh
targets=()
case "$PRESET" in
fuzz)
    SNOWBOUND_CLANG=1 ./scripts/setup.sh
    targets=(--target fuzz_targets)
    ;;
asan) SNOWBOUND_CLANG=1 ./scripts/setup.sh ;;
*) ./scripts/setup.sh ;;
esac
args=(--preset "$PRESET" -B "$BUILD_DIR")
if [[ -n "${BUILD_TYPE:-}" ]]; then
    args+=(-DCMAKE_BUILD_TYPE="$BUILD_TYPE")
fi
cmake "${args[@]}" "$@" >/dev/null
cmake --build "$BUILD_DIR" --parallel "${targets[@]}"
