#!/usr/bin/env python3
"""The metainfo writer on a small fixture: texts from the language files (a language without a
text keeps the English one and is named), the releases of a changelog with their own dates,
newest first, and a changelog whose newest entry is not the project's version refused.
Usage: metainfo_test.py METAINFO_TOOL"""

import json
import os
import subprocess
import sys
import tempfile

tool = sys.argv[1]
failures = []


def fail(what):
    print("FAIL: " + what)
    failures.append(what)


def language_file(path, texts):
    body = ",\n".join(f"  {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}" for k, v in texts.items())
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n" + body + "\n}\n")


GAMES = ["SCHULTE_TABLE", "MEMORY", "REACTION", "CORRECTION", "RECALL_SUBSET", "DRAG_INTO_BUCKETS", "RECALL_BUCKETS"]
english = {"STR_GAME_TITLE": "Sprouts", "STR_DESKTOP_COMMENT": "Games & more", "STR_METAINFO_ABOUT": "About <it>"}
english.update({"STR_PURPOSE_" + g: "Trains " + g.lower() for g in GAMES})
brazilian = dict(english, STR_GAME_TITLE="Brotinhos", STR_DESKTOP_COMMENT="Jogos")
del brazilian["STR_METAINFO_ABOUT"]
CHANGELOG = """brainsprouts (1.1.0) unstable; urgency=medium

  * Full screen without a window manager, and a longer
    item that goes on over two lines.
  * Translators' files.

 -- Someone <someone@localhost>  Tue, 02 Feb 2027 10:00:00 +0000

brainsprouts (1.0.0) unstable; urgency=medium

  * First release.

 -- Someone <someone@localhost>  Fri, 25 Dec 2026 05:30:00 +0000
"""

with tempfile.TemporaryDirectory() as tmp:
    languages = os.path.join(tmp, "languages")
    os.makedirs(languages)
    language_file(os.path.join(languages, "EN.json"), english)
    language_file(os.path.join(languages, "PT_BR.json"), brazilian)
    template, changelog, out = (os.path.join(tmp, n) for n in ("in.xml", "changelog", "out.xml"))
    open(template, "w").write("<component>\n@TEXTS@\n@RELEASES@\n</component>\n")
    open(changelog, "w").write(CHANGELOG)

    done = subprocess.run([sys.executable, tool, template, languages, changelog, "1.1.0", out], capture_output=True, text=True)
    if done.returncode:
        fail("the writer failed: " + done.stderr)
    xml = open(out, encoding="utf-8").read() if os.path.exists(out) else ""
    for want in ['<name xml:lang="pt_BR">Brotinhos</name>', '<summary>Games &amp; more</summary>',
                 '<p>About &lt;it&gt;</p>', '<li xml:lang="pt_BR">Trains memory</li>',
                 '<release version="1.1.0" date="2027-02-02">',
                 '<li>Full screen without a window manager, and a longer item that goes on over two lines.</li>',
                 '<release version="1.0.0" date="2026-12-25">']:
        if want not in xml:
            fail(f"no {want} in:\n{xml}")
    if '<p xml:lang="pt_BR">' in xml:
        fail("a language without the about text got one")
    if "PT_BR: missing key STR_METAINFO_ABOUT" not in done.stderr:
        fail("the missing text is not named: " + done.stderr)
    if xml.find('version="1.1.0"') > xml.find('version="1.0.0"'):
        fail("the releases are not newest first")

    os.remove(out)
    done = subprocess.run([sys.executable, tool, template, languages, changelog, "1.2.0", out], capture_output=True, text=True)
    if done.returncode != 1 or "the newest release is 1.1.0, the project's version is 1.2.0" not in done.stderr:
        fail(f"a changelog behind the version: exit {done.returncode}, {done.stderr}")
    if os.path.exists(out):
        fail("a refused metainfo was written")

if failures:
    sys.exit(1)
print("metainfo: texts, releases and a stale changelog as expected")
