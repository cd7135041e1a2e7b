#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed: installs them
# when run as root, otherwise prints the one command that would.
set -euo pipefail

PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libglm-dev libsqlite3-dev libssl-dev nlohmann-json3-dev libcli11-dev libfmt-dev
          libpng-dev libstb-dev librecast-dev
          libbullet-dev ccache parallel
          libegl-dev libgl-dev libimgui-dev libegl-mesa0 libgl1-mesa-dri
          libsdl2-dev xvfb xauth libavcodec-dev libavformat-dev libswscale-dev libavutil-dev)
# The sanitizer and fuzz flavours build with clang.
if [[ "${SNOWBOUND_CLANG:-0}" == 1 ]]; then
    PACKAGES+=(clang)
fi

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
    exit 0
fi
if [[ "$(id -u)" == 0 ]]; then
    echo "setup: installing ${missing[*]}" >&2
    if [[ "${SNOWBOUND_APT_UPDATED:-0}" != 1 ]]; then
        apt-get update -q
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
else
    echo "setup: missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
