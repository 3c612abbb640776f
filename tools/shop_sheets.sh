#!/usr/bin/env bash
# Contact sheets of the shop: every item of every category on the pony, in the stable and on the
# girl, one PNG per catalogue, and the category signs of every shop (signs.png).
#   tools/shop_sheets.sh [OUT_DIR] [SCALE]     (after ./glimmer build; SCALE 3 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-/tmp/glimmer-shop-sheets}
mkdir -p "$out"
"$root/build/shop_sheet" "$out" "${2:-3}"
