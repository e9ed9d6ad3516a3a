#!/usr/bin/env bash
# Screenshots of every scene of the pack and a contact sheet of them all:
#   assets/tools/show_pack.sh BUILD_DIR [OUT_DIR]
# The scenes are played headless from assets/tour/*.txt (scenario scripts whose SHOTS
# stands for the screenshot folder). The sheet goes to assets/contact_sheet.png; the
# screenshots to OUT_DIR (default BUILD_DIR/pack_shots).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: show_pack.sh BUILD_DIR [OUT_DIR]}" && pwd)
out=${2:-$build/pack_shots}
mkdir -p "$out"
rm -f "$out"/*.png
cmake --build "$build" --target makeover contact_sheet >/dev/null
for tour in "$root"/assets/tour/*.txt; do
  sed "s|SHOTS|$out|g" "$tour" | "$build/makeover" --headless --seed 7 --assets "$build/assets" --script -
done
"$build/asset_tools/contact_sheet" "$root/assets/contact_sheet.png" 8 $(ls "$out"/*.png | sort)
echo "screenshots in $out; sheet in $root/assets/contact_sheet.png"
