#!/usr/bin/env bash
# The game's main job: the whole snow campaign, headless. From the start
# screen, through the main menu, the mode list and the snow level list, the
# built-in pilot wins the nine snow missions in their unlock order from a
# fresh save and prints one line per mission and a closing table. Extra
# arguments go to `snowbound autoplay` (--prefs FILE, --events FILE).
#
# It builds first. The build's output is kept out of the way while it
# succeeds; when it fails, its messages (less the progress lines) are shown
# and play.sh exits with the build's status.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -x build/app/snowbound ]]; then
    echo "play.sh: first run: checking the packages and building everything into build/;" \
        "that takes about 2 minutes on 8 cores, 6 on 2 (later runs build only what changed)" >&2
fi
log="$(mktemp "${TMPDIR:-/tmp}/snowbound-play-build.XXXXXX")"
trap 'rm -f "$log"' EXIT
status=0
PRESET=dev BUILD_DIR=build ./scripts/build.sh >"$log" 2>&1 || status=$?
if ((status != 0)); then
    grep -v -E '^\[[0-9]+/[0-9]+\] ' "$log" >&2 || tail -n 40 "$log" >&2
    echo "play.sh: the build failed (exit $status); its messages are above," \
        "and ./scripts/build.sh shows the whole of it" >&2
    exit "$status"
fi
rm -f "$log"
trap - EXIT
exec ./build/app/snowbound autoplay "$@"
