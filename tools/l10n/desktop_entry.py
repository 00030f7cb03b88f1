#!/usr/bin/env python3
"""Writes the desktop entry with Name, GenericName and Comment in every language file's language.

  desktop_entry.py TEMPLATE LANGUAGES_DIR OUT

TEMPLATE is a desktop entry without Name, GenericName, Comment and Keywords; their English lines
and one line per language and key go right after the [Desktop Entry] line. The texts come from
the keys STR_GAME_TITLE, STR_DESKTOP_GENERIC_NAME, STR_DESKTOP_COMMENT and STR_DESKTOP_KEYWORDS
(search words separated by semicolons); a language without one of them gets no line for it (the
English one stands in), and the run names what is missing.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import l10n  # noqa: E402

FIELDS = [("Name", "STR_GAME_TITLE"), ("GenericName", "STR_DESKTOP_GENERIC_NAME"), ("Comment", "STR_DESKTOP_COMMENT"),
          ("Keywords", "STR_DESKTOP_KEYWORDS")]
LISTS = {"Keywords"}


def escape(text):
    # A desktop entry's string values: one line, backslash escapes.
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t").replace("\r", "\\r")


def value(field, text):
    # A list's items are separated by semicolons, and the last one ends with one too.
    text = escape(text)
    if field in LISTS:
        text = ";".join(item.strip() for item in text.split(";") if item.strip()) + ";"
    return text


def locale_of(code):
    name = l10n.GETTEXT_LANGUAGE.get(code, code.lower())
    # The desktop entry's form of zh_CN stays as gettext has it; sr@latin is written the same.
    return name


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    template, languages, out = argv
    texts = {}
    for code in l10n.language_codes(languages):
        try:
            texts[code] = {k: t for k, t, _ in l10n.read_language_file(os.path.join(languages, code + ".json"))}
        except l10n.FileError as e:
            print(f"error: {e}", file=sys.stderr)
            return 1
    english = texts.get("EN", {})
    lines = []
    for field, key in FIELDS:
        if not english.get(key):
            print(f"error: EN.json has no {key} for the desktop entry's {field}", file=sys.stderr)
            return 1
        lines.append(f"{field}={value(field, english[key])}")
        for code in sorted(texts):
            if code == "EN":
                continue
            text = texts[code].get(key)
            if not text:
                print(f"{code}: missing key {key}; the desktop entry's {field} stays English", file=sys.stderr)
                continue
            lines.append(f"{field}[{locale_of(code)}]={value(field, text)}")
    with open(template, encoding="utf-8") as f:
        body = f.read().split("\n")
    head = body.index("[Desktop Entry]")
    body[head + 1:head + 1] = lines
    l10n.write_atomically(out, "\n".join(body))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
