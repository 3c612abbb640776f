#!/usr/bin/env bash
# The game in a real window: a session played with the mouse under a virtual display, and the
# peak resident memory it reached (window_rss_peak N MB on standard output, and how long after
# the start the first picture showed, window_first_picture S s), the processor taken and the
# frames presented a second by the intro, the title, the privacy and help pages over it, the
# stable view, the grown-up's gate over it, the map and the decoration chooser at rest and a run
# of 60 s (window_cpu NAME P % F frames presented a second), and the run's waits between frames
# over 50 ms; the memory after each part and all of it as JSON on standard error.
#   tools/window_session.sh [GAME] [--until PART] [--skip PART,...]
#       GAME defaults to build/glimmerpet (run ./glimmer build). PART is a part's name as the
#       window_cpu lines print it: --until ends the session once that part is measured, --skip
#       leaves parts out (a skipped runner is not played), for a quicker look at a few screens.
# Needs Xvfb and xdotool (Debian packages xvfb and xdotool); the tests never use it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$root/build/glimmerpet
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    game=$1
    shift
fi
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "window_session: $tool is missing; install it with: sudo apt-get install xvfb xdotool" >&2
        exit 2
    fi
done
# Xvfb picks a free display itself and writes its number on the descriptor it is given.
displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$displayfile"' EXIT
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.05
done
[ -s "$displayfile" ] || { echo "window_session: Xvfb did not start" >&2; exit 1; }
python3 "$root/tools/window_session.py" "$game" ":$(cat "$displayfile")" "$@"
