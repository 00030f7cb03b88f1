#!/usr/bin/env python3
"""Writes the site's service worker from web/sw.js: its version is a hash of every file it
serves, and its list names them, so each build that changes a file is a new version.

    version_site.py SITE_DIR
"""
import hashlib
import json
import sys
from pathlib import Path


def main() -> None:
    site = Path(sys.argv[1])
    source = Path(__file__).resolve().parents[2] / "web" / "sw.js"
    files = sorted(p for p in site.iterdir() if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for f in files:
        digest.update(f.name.encode() + b"\0" + f.read_bytes())
    digest.update(source.read_bytes())
    names = ["./"] + [f.name for f in files]
    text = source.read_text().replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(names))
    (site / "sw.js").write_text(text)


if __name__ == "__main__":
    main()
