#!/usr/bin/env bash
# The game's main job: a headless run from the start screen through the main
# menu, the mode list and the snow level list into the first mission (the
# road clearing), won, then Next back to the level list with the next card.
# Prints the log and writes the final state to build/first_mission_dump.json.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET=dev BUILD_DIR=build ./scripts/build.sh >/dev/null
exec ./build/app/snowbound run --from-start \
    --script content/scripts/first_mission.json --seconds 27 \
    --events build/first_mission_events.jsonl --dump build/first_mission_dump.json "$@"
