#!/usr/bin/env bash
# Pictures of the start screen of a family's device, taken headless: three children and six (the
# most there may be), each at 480x320, 1280x800 and 720x1280, from a list of children written
# into a fresh data folder as the parents' page would have left it.
# Usage: tools/screenshots/profile_picker.sh [BINARY] [OUT_DIR]   (default build/brainsprouts, /tmp/picker-shots)
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${1:-./build/brainsprouts}
OUT=${2:-/tmp/picker-shots}
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The children in the order the parents' page offers a new child's picture.
PICTURES=(sprout-green animal-fox sprout-yellow animal-cat sprout-blue animal-frog)
children_file() {  # COUNT
    local n=$1 i sep=""
    printf '{"version": 1, "nextId": %d, "profiles": [' $((n + 1))
    for ((i = 1; i <= n; i++)); do
        printf '%s{"id": %d, "picture": "%s"}' "$sep" "$i" "${PICTURES[$((i - 1))]}"
        sep=", "
    done
    printf ']}\n'
}

status=0
for children in 3 6; do
    for size in 480x320 1280x800 720x1280; do
        name="profile-picker-$children-$size"
        mkdir -p "$WORK/$name"
        children_file "$children" > "$WORK/$name/profiles.json"
        # Past the window sizes a desktop's first start screen of a run opens on.
        printf '%s\n' "wait 0.5" "scene StartScreen" "wait 1" "expect-scene StartScreen" "screenshot $OUT/$name.png" > "$WORK/$name.txt"
        if ! "$BIN" --headless --size "$size" --lang EN --seed 3 --data-dir "$WORK/$name" --scene StartScreen \
            --script "$WORK/$name.txt" > "$WORK/$name.log" 2>&1 || grep -q '^error' "$WORK/$name.log"; then
            echo "FAILED: $name"; cat "$WORK/$name.log"; status=1
        fi
    done
done
exit $status
