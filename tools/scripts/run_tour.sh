#!/bin/sh
# Runs tools/scripts/tour.txt (or the script BS_SCRIPT names) from a fresh data folder: exit code
# 0 and no error line, or it fails. A minigame scene the tour visits that is not in the content
# folder fails it at once.
# Usage: [BS_SCRIPT=FILE] run_tour.sh BINARY [extra flags, e.g. --headless]
set -e
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
missing=""
for s in SchulteTableHard MemoryHard ReactionHard CorrectionHard RecallSubsetHard DragIntoBucketsHard RecallBucketsHard; do
  "$binary" --list-scenes | grep -qx "$s" || missing="$missing $s"
done
if [ -n "$missing" ]; then
  echo "the tour needs scenes that do not ship:$missing"
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
status=0
LANG=en_US.UTF-8 "$binary" "$@" --data-dir "$tmp/data" --script "${BS_SCRIPT:-$here/tour.txt}" 2> "$tmp/log.txt" || status=$?
cat "$tmp/log.txt"
if [ $status -ne 0 ]; then echo "the tour ended with exit code $status"; exit 1; fi
if grep -q '^error' "$tmp/log.txt"; then echo "the tour logged errors"; exit 1; fi
echo "tour done"
