#!/usr/bin/env bash
# The game's main job for now: a headless run of the snow gameplay scene that
# presses Play, pauses, resumes and wins the level, printing the log and
# writing the final state to build/level_flow_dump.json.
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET=dev BUILD_DIR=build ./scripts/build.sh >/dev/null
exec ./build/app/snowbound run --scene Snow_GP --level 8 --pref Tank1=1 \
    --script content/scripts/level_flow.json --seconds 14 \
    --events build/level_flow_events.jsonl --dump build/level_flow_dump.json "$@"
