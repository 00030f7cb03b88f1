#!/usr/bin/env bash
# Pictures of the children on the parents' page, taken headless at 480x320, 1280x800 and
# 720x1280: three children (two named, the first with two weeks of made-up play), then the first
# child's card while a name is typed, the grid of pictures, and the question before a removal.
# Usage: tools/screenshots/profile_pages.sh [BINARY] [OUT_DIR]   (default build/brainsprouts, /tmp/profile-shots)
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${1:-./build/brainsprouts}
OUT=${2:-/tmp/profile-shots}
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Where the page puts the child's button, the picture, the name box and the removal in each
# size's card, in the script's reference units.
declare -A CHILD=([480x320]="143 24" [1280x800]="159 24" [720x1280]="273 39")
declare -A PICTURE=([480x320]="136 113" [1280x800]="152 113" [720x1280]="240 304")
declare -A NAME=([480x320]="303 94" [1280x800]="319 94" [720x1280]="240 470")
declare -A REMOVE=([480x320]="303 232" [1280x800]="319 232" [720x1280]="240 606")

status=0
shoot() {  # size name [script lines...]
    local size=$1 name=$2; shift 2
    { echo "wait 0.5"; for line in "$@"; do echo "$line"; done; echo "move -1 -1"; echo "wait 0.3"; echo "screenshot $OUT/$name.png"; } > "$WORK/$name.txt"
    mkdir -p "$WORK/$name"
    tools/progress/make_demo_progress.py "$WORK/$name"
    cat > "$WORK/$name/profiles.json" <<'JSON'
{"version": 1, "nextId": 4, "profiles": [
 {"id": 1, "picture": "animal-fox", "name": "Mia"},
 {"id": 2, "picture": "sprout-blue", "name": "Leo"},
 {"id": 3, "picture": "animal-owl"}]}
JSON
    if ! "$BIN" --headless --size "$size" --lang EN --seed 3 --data-dir "$WORK/$name" --scene ParentsPage \
        --script "$WORK/$name.txt" > "$WORK/$name.log" 2>&1; then
        echo "FAILED: $name"; cat "$WORK/$name.log"; status=1
    fi
}
for size in 480x320 1280x800 720x1280; do
    shoot "$size" "parents-children-$size"
    shoot "$size" "parents-child-name-$size" "tap ${CHILD[$size]}" "wait 0.3" "tap ${NAME[$size]}" "wait 0.2" \
        "key backspace" "key backspace" "key backspace" "type Mila Rose"
    shoot "$size" "parents-child-pictures-$size" "tap ${CHILD[$size]}" "wait 0.3" "tap ${PICTURE[$size]}"
    shoot "$size" "parents-child-remove-$size" "tap ${CHILD[$size]}" "wait 0.3" "tap ${REMOVE[$size]}"
done
exit $status
