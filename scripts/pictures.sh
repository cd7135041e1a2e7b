#!/bin/sh
# Makes the README's pictures (docs/pictures/*.png) with the built program
# itself: each a headless run of a recorded script with --screenshot, drawn
# offscreen. Run from anywhere after a build (./scripts/build.sh); the
# pictures are written over the committed ones.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
snowbound="$root/build/app/snowbound"
scripts="$root/content/scripts"
out="$root/docs/pictures"
size=960x540

if [ ! -x "$snowbound" ]; then
    echo "pictures.sh: no $snowbound: build first (./scripts/build.sh)" >&2
    exit 2
fi

# picture NAME AT RUN-OPTIONS...: one run, one picture at AT unscaled seconds.
picture() {
    name=$1
    at=$2
    shift 2
    "$snowbound" run "$@" --picture-size "$size" --screenshot "$at=$out/$name.png" >/dev/null
    echo "$out/$name.png"
}

picture consent 1 --from-start --seconds 1
picture main_menu 1 --scene MainMenu_Snow --seconds 1
picture snow_level 9 --scene Snow_GP --level 0 --seconds 9 --script "$scripts/win_level_0.json"
picture dug_pit 8 --scene Snow_GP --level 2 --seconds 8 --script "$scripts/dig_level_2.json"
picture hunt 6.5 --scene GamePlay --level 10 --seconds 6.5 --script "$scripts/hunt_level_10.json"
picture air_battle 6 --scene AirCombat --seconds 6 --script "$out/air_battle.json"
