#!/usr/bin/env python3
"""Writes a progress file of made-up play into a data folder, for screenshots of the stars and
the parents' page: two weeks of rounds, a mix of none to three stars at each difficulty.

    tools/progress/make_demo_progress.py DATA_DIR [--unseen]

--unseen leaves the stars unseen, so that the selection screen pops them in."""
import datetime
import json
import sys
import time

GAMES = ["SchulteTable", "Memory", "Reaction", "Correction", "RecallSubset", "DragIntoBuckets", "RecallBuckets"]
TIMED = {"SchulteTable", "Memory", "Reaction", "Correction"}
LEVELS = ["Easy", "Normal", "Hard", "VeryHard"]
# Rounds won per day over the last 14 days, oldest first, at Easy; the other levels get less.
PATTERNS = [
    [2, 0, 3, 1, 0, 4, 2, 0, 5, 3, 1, 0, 2, 4],
    [0, 1, 0, 2, 2, 0, 0, 3, 1, 0, 2, 2, 0, 1],
    [1, 1, 1, 0, 0, 0, 2, 2, 0, 1, 0, 0, 3, 1],
    [0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0, 0],
    [3, 2, 4, 0, 1, 2, 0, 6, 2, 1, 0, 3, 2, 1],
    [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0],
    [0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0],
]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    unseen = "--unseen" in sys.argv[2:]
    today = datetime.date.today()
    now = int(time.time())
    games = {}
    for g, name in enumerate(GAMES):
        levels = {}
        for lv, level in enumerate(LEVELS):
            per_day = [max(0, n - lv * (g % 3 + 1)) for n in PATTERNS[g]]
            won = sum(per_day)
            if won == 0:
                continue
            days = {}
            for k, n in enumerate(per_day):
                if n:
                    days[(today - datetime.timedelta(days=13 - k)).isoformat()] = n
            stars = sum(won >= t for t in (1, 5, 15))
            entry = {"roundsWon": won, "starsSeen": 0 if unseen else stars, "lastPlayed": now - 3600 * (g + lv),
                     "wonPerDay": days}
            if name in TIMED:
                entry["bestSeconds"] = round(9.5 + 6.3 * g + 11.7 * lv + (won % 7) * 0.9, 1)
            if name == "Reaction" and level == "Easy":
                entry["bestSeconds"] = 0.6  # a quick press: the page shows "<1 s"
            levels[level] = entry
        if levels:
            games[name] = levels
    with open(sys.argv[1] + "/progress.json", "w") as f:
        json.dump({"version": 1, "minigames": games}, f, indent=1)


if __name__ == "__main__":
    main()
