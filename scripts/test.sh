#!/usr/bin/env bash
# Builds one flavour (PRESET, BUILD_DIR: see build.sh) and runs its whole test
# suite. Extra arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/flavour.sh
if [[ "$PRESET" == fuzz ]]; then
    echo "test.sh: the fuzz flavour has no test suite; scripts/fuzz.sh runs its targets" >&2
    exit 2
fi
PRESET="$PRESET" BUILD_DIR="$BUILD_DIR" ./scripts/build.sh "$@"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
