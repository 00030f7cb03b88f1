#!/usr/bin/env python3
"""Translators' files: the language files (content/languages/CODE.json) as gettext PO files.

  l10n.py export [--languages DIR] [--po DIR]   one PO file per language file, and brainsprouts.pot
  l10n.py import [--languages DIR] [--po DIR]   the PO files back into the language files

PO files are named by their gettext locale (de.po, pt_BR.po, zh_CN.po, sr@latin.po); the import
maps each name back to the game's language code (DE, PT_BR, ZH, SH) and refuses a file whose name
is no language the game knows. In a PO file every text is one entry: msgctxt is the key, msgid
the English text, msgstr the language's text; the #. comment says where the text appears
(tools/l10n/places.json) and the reference comment (#: DE.json:12) is the entry's line in the
language file, so that an import writes the file back exactly as it was, blank lines included.
An export rewrites a PO file only when its entries changed, so PO-Revision-Date stays the date
of the last change. English keys the language lacks are exported untranslated (msgstr ""); an
import skips untranslated and fuzzy entries, refuses a text with a control character (other
than a line break), and names every text it changed. Keys that English lacks (stale) and English
keys without a text (missing) are reported by name.
Exit code: 0 when every file was written, 1 when a file was refused or could not be read or written.
"""

import argparse
import json
import os
import re
import sys
import tempfile
import time

# SOURCE_DATE_EPOCH gives reproducible exports.
EXPORT_TIME = time.strftime("%Y-%m-%d %H:%M+0000", time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))))
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_LANGUAGES = os.path.normpath(os.path.join(HERE, "..", "..", "content", "languages"))
PLACES = os.path.join(HERE, "places.json")
# The game's language codes: the enumeration the game reads language file names with.
LANGUAGE_CODE_HEADER = os.path.normpath(os.path.join(HERE, "..", "..", "engine", "l10n", "language_code.h"))
TEMPLATE_NAME = "brainsprouts.pot"
ENTRY_LINE = re.compile(r'^  ("(?:[^"\\]|\\.)*"): ("(?:[^"\\]|\\.)*"),?$')
REVISION_LINE = re.compile(r'^"(PO-Revision-Date|POT-Creation-Date): .*\\n"$')
# Control characters but the line break: a tab, a carriage return or an escape code pasted into a
# text would reach the screen as a box or break the layout.
CONTROL = re.compile(r"[\x00-\x09\x0b-\x1f\x7f-\x9f]")

# The gettext name of each code where it is not the code in lower case: today's codes for the
# package's old ones (IN, IW, JI, JW), a country or a script where gettext wants one.
GETTEXT_LANGUAGE = {"PT_BR": "pt_BR", "ZH_TW": "zh_TW", "IN": "id", "NO": "nb", "SH": "sr@latin", "ZH": "zh_CN",
                    "IW": "he", "JI": "yi", "JW": "jv", "EN_US": "en_US", "EN_UK": "en_GB"}


def gettext_name(code):
    return GETTEXT_LANGUAGE.get(code, code.lower())


def game_codes():
    """The language codes the game accepts as language file names, from its own enumeration."""
    try:
        with open(LANGUAGE_CODE_HEADER, encoding="utf-8") as f:
            header = f.read()
    except OSError as e:
        raise FileError(f"{LANGUAGE_CODE_HEADER}: can't be read: {e}")
    codes = re.findall(r"X\(([A-Z_]+)\)", header)
    return [c for c in codes if c != "N"]


def code_of_po_name(stem, codes):
    """The game's code for a PO file's name (de -> DE, pt_BR -> PT_BR, sr@latin -> SH), or None.
    A code named in GETTEXT_LANGUAGE owns its name: id is IN, the language file the game ships."""
    for code, name in GETTEXT_LANGUAGE.items():
        if name == stem and code in codes:
            return code
    for code in codes:
        if code.lower() == stem and code not in GETTEXT_LANGUAGE:
            return code
    return None


def read_places():
    try:
        with open(PLACES, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError) as e:
        raise FileError(f"{PLACES}: can't be read: {e}")


class FileError(Exception):
    pass


def read_language_file(path):
    """[(key, text, line)] in file order; raises FileError for anything the layout does not allow."""
    try:
        with open(path, encoding="utf-8", newline="") as f:
            raw = f.read()
    except (OSError, UnicodeDecodeError) as e:
        raise FileError(f"{path}: can't be read: {e}")
    entries = []
    lines = raw.split("\n")
    for number, line in enumerate(lines, start=1):
        if line in ("{", "}", "") or (number == len(lines) and line == ""):
            continue
        m = ENTRY_LINE.match(line)
        if not m:
            raise FileError(f"{path}, line {number}: not a line of the form   \"KEY\": \"text\",")
        try:
            key, text = json.loads(m.group(1)), json.loads(m.group(2))
        except json.JSONDecodeError as e:
            raise FileError(f"{path}, line {number}: {e.msg}")
        entries.append((key, text, number))
    if render_language_file(entries) != raw:
        raise FileError(f"{path}: not in the layout the tool writes back (two-space entries, one per line, "
                        "braces on their own lines); reformat it first")
    return entries


def json_text(s):
    return json.dumps(s, ensure_ascii=False)


def render_language_file(entries):
    """The language file for [(key, text, line)]: entries in order, blank lines where lines jump."""
    out = ["{"]
    previous = 1
    for i, (key, text, line) in enumerate(entries):
        if line is not None:
            out.extend([""] * max(0, line - previous - 1))
            previous = line
        else:
            previous += 1
        out.append("  " + json_text(key) + ": " + json_text(text) + ("," if i + 1 < len(entries) else ""))
    out.append("}")
    return "\n".join(out) + "\n"


def po_string(s):
    escaped = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\r", "\\r")
    parts = escaped.split("\n")
    if len(parts) == 1:
        return '"' + escaped + '"'
    # One PO line per text line, the way translators' tools show them.
    pieces = [p + "\\n" for p in parts[:-1]] + ([parts[-1]] if parts[-1] else [])
    return '""\n' + "\n".join('"' + p + '"' for p in pieces)


def write_atomically(path, text):
    folder = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".l10n-")
    try:
        with os.fdopen(fd, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        os.replace(tmp, path)
    except OSError:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


def language_codes(folder):
    return sorted(name[:-5] for name in os.listdir(folder) if name.endswith(".json") and not name.startswith("."))


def po_header(title, team, language):
    """A PO file's header; the template's (no language) has gettext's placeholders where a
    translation has its language and its revision date."""
    lines = ["# " + title, "# SPDX-License-Identifier: MIT",
             'msgid ""', 'msgstr ""',
             '"Project-Id-Version: Brain Sprouts\\n"']
    if language:
        lines.append(f'"PO-Revision-Date: {EXPORT_TIME}\\n"')
    else:
        lines += [f'"POT-Creation-Date: {EXPORT_TIME}\\n"', '"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n"']
    lines += ['"Last-Translator: Brain Sprouts translators\\n"', f'"Language-Team: {team}\\n"',
              f'"Language: {language}\\n"']
    return lines + ['"MIME-Version: 1.0\\n"', '"Content-Type: text/plain; charset=UTF-8\\n"',
                    '"Content-Transfer-Encoding: 8bit\\n"', ""]


def po_entry(key, source, text, places, report, reference=None, note=None):
    place = places.get(key)
    out = [f"#. {place}"] if place else []
    if note:
        out.append(f"# {note}")
    if reference:
        out.append(f"#: {reference}")
    # msgid may not be empty: a stale key shows its own text.
    return out + ["msgctxt " + po_string(key), "msgid " + po_string(source or key), "msgstr " + po_string(text), ""]


def export_one(code, entries, english, places, report):
    out = po_header(f"Brain Sprouts: the texts of {code}.json. msgctxt is the key, msgid the English text, "
                    "#. where the text appears.", code, gettext_name(code))
    have = set()
    for key, text, line in entries:
        have.add(key)
        source = english.get(key)
        if source is None:
            report(f"{code}: stale key {key} (not in EN.json)")
        out += po_entry(key, source if source else text, text, places, report, f"{code}.json:{line}",
                        "stale: not in EN.json" if source is None else None)
    for key, source in english.items():
        if key in have:
            continue
        report(f"{code}: missing key {key} (in EN.json, no text in {code}.json)")
        out += po_entry(key, source, "", places, report)
    return "\n".join(out)


def export_template(english_entries, places, report):
    """brainsprouts.pot: every English text, untranslated, for a new language."""
    out = po_header("Brain Sprouts: the template for a new language. Name the translation by its gettext "
                    "locale (de.po, pt_BR.po).", "LANGUAGE", "")
    for key, text, line in english_entries:
        out += po_entry(key, text, "", places, report, f"EN.json:{line}")
    return "\n".join(out)


def write_if_changed(path, text):
    """Writes `text` unless the file holds the same but for its date: an export that changes nothing
    keeps the file, and its PO-Revision-Date stays the date of its last change."""
    try:
        with open(path, encoding="utf-8", newline="") as f:
            old = f.read()
    except (OSError, UnicodeDecodeError):
        old = None
    undated = lambda t: [REVISION_LINE.sub("", line) for line in t.split("\n")]  # noqa: E731
    if old is not None and undated(old) == undated(text):
        return False
    write_atomically(path, text)
    return True


PO_LINE = re.compile(r'^(msgctxt|msgid|msgstr)\s+(".*")\s*$')
PO_CONTINUATION = re.compile(r'^(".*")\s*$')
PO_REFERENCE = re.compile(r'^#:.*?\.json:(\d+)\s*$')


def unquote_po(token, where):
    if len(token) < 2 or token[0] != '"' or token[-1] != '"':
        raise FileError(f"{where}: not a quoted string")
    body, out, i = token[1:-1], [], 0
    escapes = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\"}
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body) or body[i + 1] not in escapes:
                raise FileError(f"{where}: unknown escape")
            out.append(escapes[body[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """[(key, text, line or None)] of the entries with a context, in file order."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except (OSError, UnicodeDecodeError) as e:
        raise FileError(f"{path}: can't be read: {e}")
    entries, current, field, reference, fuzzy, start = [], {}, None, None, False, 0

    def finish():
        nonlocal current, field, reference, fuzzy
        if "msgctxt" in current:
            # A fuzzy text is a guess of the translator's tool, not a translation.
            text = "" if fuzzy else current.get("msgstr", "")
            if m := CONTROL.search(text):
                raise FileError(f"{path}, line {start}: the text of {current['msgctxt']} holds the control character "
                                f"U+{ord(m.group(0)):04X}; only line breaks (\\n) may stand in a text")
            entries.append((current["msgctxt"], text, reference))
        current, field, reference, fuzzy = {}, None, None, False

    for number, line in enumerate(lines, start=1):
        where = f"{path}, line {number}"
        if line.startswith("#~"):
            continue  # obsolete entries are the translator tool's memory
        if line.startswith("#"):
            if field is not None:
                finish()
            m = PO_REFERENCE.match(line)
            if m:
                reference = int(m.group(1))
            if line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            continue
        if not line.strip():
            if field is not None:
                finish()
            continue
        m = PO_LINE.match(line)
        if m:
            if m.group(1) == "msgctxt" and field is not None:
                finish()  # the next entry without a blank line in between
            if m.group(1) == "msgctxt":
                start = number
            field = m.group(1)
            current[field] = unquote_po(m.group(2), where)
            continue
        m = PO_CONTINUATION.match(line)
        if m and field is not None:
            current[field] += unquote_po(m.group(1), where)
            continue
        raise FileError(f"{where}: not a PO line: {line[:40]}")
    if field is not None:
        finish()
    return entries


def import_one(code, po_entries, current_entries, english, report):
    translated = [(k, t, line) for k, t, line in po_entries if t != ""]
    keys = {k for k, _, _ in translated}
    for key, _, _ in translated:
        if key not in english:
            report(f"{code}: stale key {key} in {gettext_name(code)}.po (not in EN.json); kept")
    for key in english:
        if key not in keys:
            report(f"{code}: missing key {key} (no text in {gettext_name(code)}.po)")
    # A text added to the language file after the export is not lost.
    for key, text, _ in current_entries:
        if key not in keys:
            report(f"{code}: key {key} is in {code}.json but not in {gettext_name(code)}.po; kept")
            translated.append((key, text, None))
            keys.add(key)
    seen, unique = set(), []
    for entry in translated:
        if entry[0] in seen:
            report(f"{code}: key {entry[0]} appears twice in {gettext_name(code)}.po; the first is used")
            continue
        seen.add(entry[0])
        unique.append(entry)
    return render_language_file(unique)


def changes(current_entries, new_entries):
    """What an import changes in a language file: (changed keys, added keys)."""
    before = {k: t for k, t, _ in current_entries}
    changed = [k for k, t, _ in new_entries if k in before and before[k] != t]
    added = [k for k, _, _ in new_entries if k not in before]
    return changed, added


def export_all(args, english_entries, places, report):
    english = {k: t for k, t, _ in english_entries}
    for key in english:
        if key not in places:
            report(f"{PLACES}: no place for {key}; its entries have no #. comment")
    os.makedirs(args.po, exist_ok=True)
    failed, written, names = False, 0, {}
    for code in language_codes(args.languages):
        name = gettext_name(code) + ".po"
        if name in names:
            report(f"error: {code}.json and {names[name]}.json would both be {name}; {code}.json is left out")
            failed = True
            continue
        names[name] = code
        try:
            entries = read_language_file(os.path.join(args.languages, code + ".json"))
            written += write_if_changed(os.path.join(args.po, name), export_one(code, entries, english, places, report))
        except (FileError, OSError) as e:
            report(f"error: {e}")
            failed = True
    written += write_if_changed(os.path.join(args.po, TEMPLATE_NAME), export_template(english_entries, places, report))
    report(f"export: {written} files written, {len(names) + 1 - written} unchanged")
    return failed


def import_file(args, name, codes, english, report):
    """Imports one PO file; returns whether its language file changed. Raises FileError."""
    code = code_of_po_name(name[:-3], codes)
    if code is None:
        raise FileError(f"{os.path.join(args.po, name)}: {name[:-3]!r} is no language the game knows; name a PO "
                        "file by its gettext locale (de.po, pt_BR.po, zh_CN.po, sr@latin.po); the file is left out")
    target = os.path.join(args.languages, code + ".json")
    current = read_language_file(target) if os.path.exists(target) else []
    text = import_one(code, read_po(os.path.join(args.po, name)), current, english, report)
    changed, added = changes(current, read_entries_of(text))
    if not changed and not added:
        return False
    report(f"{code}.json: " + "; ".join(part for part in (
        "changed " + ", ".join(changed) if changed else "", "added " + ", ".join(added) if added else "") if part))
    write_atomically(target, text)
    return True


def read_entries_of(text):
    """[(key, text, line)] of a language file's text as render_language_file writes it."""
    entries = []
    for number, line in enumerate(text.split("\n"), start=1):
        m = ENTRY_LINE.match(line)
        if m:
            entries.append((json.loads(m.group(1)), json.loads(m.group(2)), number))
    return entries


def import_all(args, english, report):
    codes = game_codes()
    failed, changed_files = False, 0
    names = sorted(name for name in os.listdir(args.po) if name.endswith(".po"))
    for name in names:
        try:
            changed_files += import_file(args, name, codes, english, report)
        except (FileError, OSError) as e:
            report(f"error: {e}")
            failed = True
    report(f"import: {changed_files} language files changed, {len(names) - changed_files} unchanged or refused")
    return failed


def main(argv):
    parser = argparse.ArgumentParser(description="Language files to gettext PO files and back.")
    parser.add_argument("command", choices=["export", "import"])
    parser.add_argument("--languages", default=DEFAULT_LANGUAGES, help="folder of CODE.json (default: content/languages)")
    parser.add_argument("--po", default="po", help="folder of the PO files (default: ./po)")
    args = parser.parse_args(argv)

    def report(line):
        print(line, file=sys.stderr)

    try:
        english_entries = read_language_file(os.path.join(args.languages, "EN.json"))
        if args.command == "export":
            failed = export_all(args, english_entries, read_places(), report)
        else:
            failed = import_all(args, {k: t for k, t, _ in english_entries}, report)
    except (FileError, OSError) as e:
        report(f"error: {e}")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
