#!/usr/bin/env python3
"""Prints how many lines the compiler reads for a few translation units, as "name: value unit".

Each file is preprocessed with its own flags from the build's compile_commands.json (configure
with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON, the default here). A unit's size is what every edit of
a header it includes costs again, so this is the figure to watch when a header grows.

    tools/headers/preprocessed_lines.py [BUILD_DIR] [SOURCE ...]
"""
import json
import os
import shlex
import subprocess
import sys

DEFAULT_SOURCES = [
    "minigames/picture.cpp",
    "minigames/game_memory.cpp",
    "minigames/game_recall_buckets.cpp",
    "minigames/game_schulte_table.cpp",
    "framework/checked_behaviour.cpp",
]


def preprocess_command(entry):
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a.startswith("-Winvalid-pch"):
            continue
        out.append(a)
    return out + ["-E", "-o", "-"]


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
    sources = sys.argv[2:] or DEFAULT_SOURCES
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = {os.path.realpath(e["file"]): e for e in json.load(f)}
    failed = False
    for source in sources:
        path = os.path.realpath(os.path.join(root, source))
        entry = entries.get(path)
        if entry is None:
            print(f"{source}: not in {build}/compile_commands.json", file=sys.stderr)
            failed = True
            continue
        text = subprocess.run(preprocess_command(entry), cwd=entry["directory"], check=True,
                              capture_output=True, text=True).stdout
        name = os.path.splitext(source)[0].replace("/", "_")
        print(f"preprocessed_{name}: {text.count(chr(10))} lines")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
