#!/usr/bin/env python3
"""The translators' files: every language file to PO and back, byte for byte; the gettext names,
the template and the comments; an edit made the way a translator makes it; and the files the
import refuses. No translation is written into this test: the texts it changes are read from
the language files, so a translator's change never breaks it.
Usage: po_round_trip.py L10N_TOOL LANGUAGES_DIR
"""

import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile

tool, languages = sys.argv[1], sys.argv[2]
failures = []


def fail(what):
    print("FAIL: " + what)
    failures.append(what)


def run(command, lang, po, epoch="1700000000"):
    env = dict(os.environ, SOURCE_DATE_EPOCH=epoch)
    done = subprocess.run([sys.executable, tool, command, "--languages", lang, "--po", po], env=env,
                          capture_output=True, text=True)
    return done.returncode, done.stderr


def text_of(path, key):
    for line in open(path, encoding="utf-8"):
        m = re.match(r'^  "' + key + r'": "((?:[^"\\]|\\.)*)",?$', line)
        if m:
            return m.group(1)
    return None


def set_msgstr(po_path, key, new):
    """Replaces the msgstr of the entry of `key`, whatever it was."""
    s = open(po_path, encoding="utf-8").read()
    pattern = re.compile(r'(msgctxt "' + key + r'"\nmsgid "(?:[^"\\]|\\.)*"\nmsgstr )"(?:[^"\\]|\\.)*"')
    s, count = pattern.subn(lambda m: m.group(1) + new, s, count=1)
    if count != 1:
        fail(f"{os.path.basename(po_path)} has no one-line entry for {key}")
    open(po_path, "w", encoding="utf-8").write(s)


def revision(po_path):
    m = re.search(r'"PO-Revision-Date: ([^\\]*)\\n"', open(po_path, encoding="utf-8").read())
    return m.group(1) if m else None


tmp = tempfile.mkdtemp()
try:
    lang, po = os.path.join(tmp, "lang"), os.path.join(tmp, "po")
    shutil.copytree(languages, lang)
    codes = sorted(n[:-5] for n in os.listdir(lang) if n.endswith(".json"))
    if len(codes) < 39:
        fail(f"only {len(codes)} language files")

    # Export: gettext names, a template, a #. comment on every entry, msgfmt content.
    status, log = run("export", lang, po)
    if status:
        fail("export: " + log)
    names = sorted(os.listdir(po))
    if len(names) != len(codes) + 1:
        fail(f"{len(names)} files for {len(codes)} languages and the template: {names}")
    for name in ["brainsprouts.pot", "de.po", "pt_BR.po", "zh_CN.po", "zh_TW.po", "id.po", "nb.po", "sr@latin.po", "sr.po"]:
        if name not in names:
            fail(f"no {name} in {names}")
    # A new language starts from the template as gettext's msginit makes it.
    started = os.path.join(tmp, "ar.po")
    init = subprocess.run(["msginit", "--no-translator", "-l", "ar", "-i", os.path.join(po, "brainsprouts.pot"),
                           "-o", started], capture_output=True, text=True)
    if init.returncode:
        fail("msginit on the template: " + init.stderr)
    for name in names:
        path = os.path.join(po, name) if name != "brainsprouts.pot" else started
        check = subprocess.run(["msgfmt", "--check", "-o", os.devnull, path], capture_output=True, text=True)
        if check.returncode or check.stderr:
            fail(f"msgfmt --check {name}: {check.stderr}")
        blocks = open(os.path.join(po, name), encoding="utf-8").read().split("\n\n")[1:]
        uncommented = [b for b in blocks if "msgctxt" in b and not re.search(r"^#\. \S", b, re.M)]
        if uncommented:
            fail(f"{name}: {len(uncommented)} entries without a #. comment, the first: {uncommented[0]!r}")
    if 'msgctxt "STR_PLAY"' not in open(os.path.join(po, "brainsprouts.pot"), encoding="utf-8").read():
        fail("the template has no STR_PLAY")

    # Import straight back: byte for byte, and nothing said to have changed.
    status, log = run("import", lang, po)
    if status:
        fail("import: " + log)
    for code in codes:
        if not filecmp.cmp(os.path.join(languages, code + ".json"), os.path.join(lang, code + ".json"), shallow=False):
            fail(f"{code}.json changed in the round trip")
    if "import: 0 language files changed" not in log:
        fail("the unchanged import reports changes: " + log)

    # A later export that changes nothing keeps every file, its revision date included.
    before = {n: open(os.path.join(po, n), "rb").read() for n in names}
    status, log = run("export", lang, po, epoch="1800000000")
    for name in names:
        if open(os.path.join(po, name), "rb").read() != before[name]:
            fail(f"{name} was rewritten by an export that changed nothing")

    # A translator changes a text, leaves one untranslated and keeps an entry English has dropped.
    de_po = os.path.join(po, "de.po")
    play = text_of(os.path.join(lang, "DE.json"), "STR_PLAY")
    loading = text_of(os.path.join(lang, "DE.json"), "STR_LOADING")
    set_msgstr(de_po, "STR_PLAY", '"' + play + ' \\"2\\""')
    set_msgstr(de_po, "STR_LOADING", '""')
    with open(de_po, "a", encoding="utf-8") as f:
        f.write('\nmsgctxt "STR_GONE_FROM_ENGLISH"\nmsgid "Old"\nmsgstr "' + play + '"\n')
    status, log = run("import", lang, po)
    if status:
        fail("import of the edited file: " + log)
    if text_of(os.path.join(lang, "DE.json"), "STR_PLAY") != play + ' \\"2\\"':
        fail("the changed text is not in DE.json")
    if text_of(os.path.join(lang, "DE.json"), "STR_LOADING") != loading:
        fail("the text of the untranslated key was lost")
    for said in ["DE.json: changed STR_PLAY; added STR_GONE_FROM_ENGLISH", "DE: stale key STR_GONE_FROM_ENGLISH",
                 "DE: missing key STR_LOADING", "import: 1 language files changed"]:
        if said not in log:
            fail(f"the import does not say '{said}': {log}")
    if re.search(r"^FR", log, re.M):
        fail("an unchanged language was reported: " + log)
    # The next export rewrites de.po, whose entries changed, with a new date, and no other.
    fr_date = revision(os.path.join(po, "fr.po"))
    run("export", lang, po, epoch="1900000000")
    if revision(de_po) == revision(os.path.join(po, "fr.po")) or revision(os.path.join(po, "fr.po")) != fr_date:
        fail(f"revision dates after an export: de.po {revision(de_po)}, fr.po {revision(os.path.join(po, 'fr.po'))}")

    # Refused: a name that is no gettext locale of a language the game knows, and control characters.
    fr_json = open(os.path.join(lang, "FR.json"), "rb").read()
    shutil.copy(de_po, os.path.join(po, "XX.po"))
    shutil.copy(de_po, os.path.join(po, "DE.po"))
    set_msgstr(os.path.join(po, "fr.po"), "STR_PLAY", '"' + text_of(os.path.join(lang, "FR.json"), "STR_PLAY") + '\\t"')
    status, log = run("import", lang, po)
    if status != 1:
        fail(f"an import with refused files exited {status}, not 1")
    for name in ["XX.po", "DE.po"]:
        if not re.search(r"^error: .*" + re.escape(name) + r": '\w+' is no language the game knows", log, re.M):
            fail(f"{name} is not refused: {log}")
    if os.path.exists(os.path.join(lang, "XX.json")):
        fail("XX.po became XX.json")
    if not re.search(r"^error: .*fr\.po, line \d+: the text of STR_PLAY holds the control character U\+0009", log, re.M):
        fail("the tab in fr.po is not refused: " + log)
    if open(os.path.join(lang, "FR.json"), "rb").read() != fr_json:
        fail("FR.json changed although fr.po was refused")
finally:
    shutil.rmtree(tmp)

if failures:
    sys.exit(1)
print(f"PO round trip: {len(codes)} languages")
