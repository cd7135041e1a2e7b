#!/usr/bin/env bash
# The game's main job: the whole snow campaign, headless. From the start
# screen, through the main menu, the mode list and the snow level list, the
# built-in pilot wins the nine snow missions in their unlock order from a
# fresh save and prints one line per mission and a closing table. Extra
# arguments go to `snowbound autoplay` (--prefs FILE, --events FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET=dev BUILD_DIR=build ./scripts/build.sh >/dev/null
exec ./build/app/snowbound autoplay "$@"
