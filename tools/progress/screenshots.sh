#!/bin/bash
# Screenshots of the progress screens, headless, with made-up progress:
#   tools/progress/screenshots.sh [BUILD_DIR] [OUT_DIR]
# the selection screen's stars (just after it opens, as new stars pop in, and once they stand),
# the start screen (past the window sizes, with Escape) with the parents' button and its adult check, the parents' page, in EN and
# RU at 480x320 and 1920x1080; and a personal-best celebration of the Schulte table at 960x640.
set -euo pipefail
build=${1:-build}
out=${2:-progress_screenshots}
tools=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
game="$build/brainsprouts"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

shoot() {  # shoot DATA_DIR SCENE SIZE LANG SCRIPT_TEXT
    printf '%b' "$5" > "$tmp/script.txt"
    "$game" --headless --data-dir "$1" --seed 3 --scene "$2" --size "$3" --lang "$4" --script "$tmp/script.txt" 2>&1 | grep -v '^info' || true
}

for size in 480x320 1920x1080; do
    for lang in EN RU; do
        data="$tmp/data_${lang}_$size"
        mkdir -p "$data"
        "$tools/make_demo_progress.py" "$data" --unseen
        shoot "$data" MinigamesSelection "$size" "$lang" \
            "wait 0.6\nscreenshot $out/selection_pop_${lang}_$size.png\nwait 1.5\nscreenshot $out/selection_${lang}_$size.png\nquit\n"
        shoot "$data" ParentsPage "$size" "$lang" "wait 0.5\nscreenshot $out/parents_${lang}_$size.png\nquit\n"
        shoot "$data" ParentsPage "$size" "$lang" "wait 0.5\ntap -69 25\nwait 0.3\nscreenshot $out/parents_reset_${lang}_$size.png\nquit\n"
        shoot "$data" StartScreen "$size" "$lang" \
            "wait 0.5\nkey escape\nwait 0.5\nexpect-scene StartScreen\nscreenshot $out/start_${lang}_$size.png\ntap -24 24\nwait 0.3\nscreenshot $out/gate_${lang}_$size.png\nquit\n"
    done
done

# A personal best: the earlier best was 30 s; the four numbers of this seed's table, tapped quickly.
data="$tmp/data_best"
mkdir -p "$data"
echo '{"version": 1, "minigames": {"SchulteTable": {"Easy": {"roundsWon": 3, "starsSeen": 1, "bestSeconds": 30}}}}' > "$data/progress.json"
shoot "$data" SchulteTableEasy 960x640 EN \
    "wait 0.5\ntap c-60 65\nwait 0.3\ntap c-60 185\nwait 0.3\ntap c+60 185\nwait 0.3\ntap c+60 65\nwait 0.25\nscreenshot $out/personal_best_1.png\nwait 0.45\nscreenshot $out/personal_best_2.png\nquit\n"
echo "screenshots in $out"
