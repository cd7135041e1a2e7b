# Sourced by the build scripts: the flavour and its build directory.
# PRESET names a configure preset of CMakePresets.json (dev by default);
# BUILD_DIR defaults to that preset's directory: build/ for dev,
# build-<preset>/ for the others.
PRESET="${PRESET:-dev}"
if [[ -z "${BUILD_DIR:-}" ]]; then
    if [[ "$PRESET" == dev ]]; then BUILD_DIR=build; else BUILD_DIR="build-$PRESET"; fi
fi
