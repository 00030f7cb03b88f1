#!/usr/bin/env python3
"""Translators' files: the language files (content/languages/CODE.json) as gettext PO files.

  l10n.py export [--languages DIR] [--po DIR]   one CODE.po per language file
  l10n.py import [--languages DIR] [--po DIR]   the PO files back into the language files

In a PO file every text is one entry: msgctxt is the key, msgid the English text, msgstr the
language's text. The reference comment (#: DE.json:12) is the entry's line in the language file,
so that an import writes the file back exactly as it was, blank lines included. English keys the
language lacks are exported untranslated (msgstr ""); an import skips untranslated entries.
Keys that English lacks (stale) and English keys without a text (missing) are reported by name.
Exit code: 0 when every file was written, 1 when a file could not be read or written.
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
ENTRY_LINE = re.compile(r'^  ("(?:[^"\\]|\\.)*"): ("(?:[^"\\]|\\.)*"),?$')

# The gettext name of each code where it is not the code in lower case.
GETTEXT_LANGUAGE = {"PT_BR": "pt_BR", "ZH_TW": "zh_TW", "IN": "id", "NO": "nb", "SH": "sr@latin", "ZH": "zh_CN"}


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


def export_one(code, entries, english, report):
    gettext = GETTEXT_LANGUAGE.get(code, code.lower())
    out = ["# Brain Sprouts: the texts of " + code + ".json. msgctxt is the key, msgid the English text.",
           'msgid ""', 'msgstr ""',
           '"Project-Id-Version: Brain Sprouts\\n"',
           '"PO-Revision-Date: ' + EXPORT_TIME + '\\n"',
           '"Last-Translator: Brain Sprouts translators\\n"',
           '"Language-Team: ' + code + '\\n"',
           '"Language: ' + gettext + '\\n"',
           '"MIME-Version: 1.0\\n"',
           '"Content-Type: text/plain; charset=UTF-8\\n"',
           '"Content-Transfer-Encoding: 8bit\\n"', ""]
    have = set()
    for key, text, line in entries:
        have.add(key)
        source = english.get(key)
        if source is None:
            report(f"{code}: stale key {key} (not in EN.json)")
            out.append("# stale: not in EN.json")
        out.append(f"#: {code}.json:{line}")
        out.append("msgctxt " + po_string(key))
        # msgid may not be empty: a stale key shows its own text.
        out.append("msgid " + po_string(source if source else text or key))
        out.append("msgstr " + po_string(text))
        out.append("")
    for key, source in english.items():
        if key in have:
            continue
        report(f"{code}: missing key {key} (in EN.json, no text in {code}.json)")
        out.append("msgctxt " + po_string(key))
        out.append("msgid " + po_string(source or key))
        out.append('msgstr ""')
        out.append("")
    return "\n".join(out)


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
    entries, current, field, reference, fuzzy = [], {}, None, None, False

    def finish():
        nonlocal current, field, reference, fuzzy
        if "msgctxt" in current:
            # A fuzzy text is a guess of the translator's tool, not a translation.
            entries.append((current["msgctxt"], "" if fuzzy else current.get("msgstr", ""), reference))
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
            report(f"{code}: stale key {key} in {code}.po (not in EN.json); kept")
    for key in english:
        if key not in keys:
            report(f"{code}: missing key {key} (no text in {code}.po)")
    # A text added to the language file after the export is not lost.
    for key, text, _ in current_entries:
        if key not in keys:
            report(f"{code}: key {key} is in {code}.json but not in {code}.po; kept")
            translated.append((key, text, None))
            keys.add(key)
    seen, unique = set(), []
    for entry in translated:
        if entry[0] in seen:
            report(f"{code}: key {entry[0]} appears twice in {code}.po; the first is used")
            continue
        seen.add(entry[0])
        unique.append(entry)
    return render_language_file(unique)


def main(argv):
    parser = argparse.ArgumentParser(description="Language files to gettext PO files and back.")
    parser.add_argument("command", choices=["export", "import"])
    parser.add_argument("--languages", default=DEFAULT_LANGUAGES, help="folder of CODE.json (default: content/languages)")
    parser.add_argument("--po", default="po", help="folder of CODE.po (default: ./po)")
    args = parser.parse_args(argv)

    def report(line):
        print(line, file=sys.stderr)

    failed = False
    try:
        english = {k: t for k, t, _ in read_language_file(os.path.join(args.languages, "EN.json"))}
    except FileError as e:
        report(f"error: {e}")
        return 1
    if args.command == "export":
        os.makedirs(args.po, exist_ok=True)
        for code in language_codes(args.languages):
            try:
                entries = read_language_file(os.path.join(args.languages, code + ".json"))
                write_atomically(os.path.join(args.po, code + ".po"), export_one(code, entries, english, report))
            except (FileError, OSError) as e:
                report(f"error: {e}")
                failed = True
    else:
        codes = sorted(name[:-3] for name in os.listdir(args.po) if name.endswith(".po"))
        for code in codes:
            target = os.path.join(args.languages, code + ".json")
            try:
                current = read_language_file(target) if os.path.exists(target) else []
                text = import_one(code, read_po(os.path.join(args.po, code + ".po")), current, english, report)
                write_atomically(target, text)
            except (FileError, OSError) as e:
                report(f"error: {e}")
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
