#!/usr/bin/env bash
# Headless screenshots of the game's screens, through the automation driver.
#   tools/shots.sh OUT_DIR        (run ./glimmer build first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/glimmer-shots}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
game="$root/build/glimmerpet"

# Each line is one driver command; the answers are kept next to the pictures.
"$game" --headless --drive --data-dir "$data" --seed 7 2>"$out/log.txt" >"$out/answers.jsonl" <<JSON
{"cmd":"tick","n":40}
{"cmd":"screenshot","path":"$out/01-intro-early.png"}
{"cmd":"tick","n":80}
{"cmd":"screenshot","path":"$out/02-intro-late.png"}
{"cmd":"tick","n":60}
{"cmd":"screenshot","path":"$out/03-title-privacy-bar.png"}
{"cmd":"tap","path":"learn_more"}
{"cmd":"tick","n":5}
{"cmd":"screenshot","path":"$out/04-privacy-page.png"}
{"cmd":"tap","path":"privacy_panel/dispose"}
{"cmd":"tap","path":"close_privacy"}
{"cmd":"tap","path":"**/play_button"}
{"cmd":"tick","n":10}
{"cmd":"screenshot","path":"$out/05-stable-view-dirty.png"}
{"cmd":"set","field":"STABLE_CLEAN","value":3}
{"cmd":"tap","path":"**/play_button"}
{"cmd":"tick","n":10}
{"cmd":"screenshot","path":"$out/06-activity-map-start.png"}
{"cmd":"drag","from":[1100,600],"to":[100,600],"steps":10,"ticks":1}
{"cmd":"tick","n":60}
{"cmd":"screenshot","path":"$out/07-activity-map-scrolled.png"}
{"cmd":"tap","path":"back"}
{"cmd":"set","field":"LSX","value":-5595}
{"cmd":"tap","path":"**/play_button"}
{"cmd":"tick","n":10}
{"cmd":"screenshot","path":"$out/07b-activity-map-end.png"}
{"cmd":"tap","path":"**/b_19"}
{"cmd":"tick","n":10}
{"cmd":"screenshot","path":"$out/07c-placeholder-with-status.png"}
{"cmd":"tap","path":"**/back"}
{"cmd":"tick","n":10}
{"cmd":"screenshot","path":"$out/08-stable-view-clean.png"}
{"cmd":"set","field":"frameToGo","value":4}
{"cmd":"key","key":"back"}
{"cmd":"screenshot","path":"$out/09-exit-panel.png"}
{"cmd":"key","key":"other"}
{"cmd":"tap","path":"**/settings_button"}
{"cmd":"tick","n":12}
{"cmd":"screenshot","path":"$out/10-grown-up-gate.png"}
{"cmd":"quit"}
JSON
ls "$out"/*.png
