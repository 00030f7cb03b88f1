#!/usr/bin/env python3
"""Writes the AppStream metainfo with its texts in every language and its releases.

  metainfo.py TEMPLATE LANGUAGES_DIR CHANGELOG VERSION OUT

TEMPLATE holds everything but the texts and the releases: a line @TEXTS@ where the name, the
summary and the description go, and a line @RELEASES@. The texts come from the language files:
the name from STR_GAME_TITLE, the summary from STR_DESKTOP_COMMENT, the description from
STR_METAINFO_ABOUT and, one item a minigame, the STR_PURPOSE_ texts; a language that lacks one
of them gets no translation of that element (English stands in), and the run names what is
missing. The releases come from CHANGELOG (Debian's changelog format), newest first, each with
its version, its date and its items; the newest one must be VERSION.
"""

import email.utils
import os
import re
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import l10n  # noqa: E402

MINIGAMES = ["SCHULTE_TABLE", "MEMORY", "REACTION", "CORRECTION", "RECALL_SUBSET", "DRAG_INTO_BUCKETS", "RECALL_BUCKETS"]
HEADER = re.compile(r"^(\S+) \(([^)]+)\) [^;]+;")
TRAILER = re.compile(r"^ -- .+?  (.+)$")


def xml_lang(code):
    return l10n.GETTEXT_LANGUAGE.get(code, code.lower())


def translated(element, key, texts, indent, report):
    """The English element and one per language that has a text for `key`."""
    english = texts["EN"].get(key)
    if not english:
        raise l10n.FileError(f"EN.json has no {key} for the metainfo's <{element}>")
    out = [f"{indent}<{element}>{escape(english)}</{element}>"]
    for code in sorted(texts):
        if code == "EN":
            continue
        text = texts[code].get(key)
        if not text:
            report(f"{code}: missing key {key}; the metainfo's <{element}> stays English")
            continue
        out.append(f'{indent}<{element} xml:lang="{xml_lang(code)}">{escape(text)}</{element}>')
    return out


def texts_block(texts, report):
    out = translated("name", "STR_GAME_TITLE", texts, "  ", report)
    out += translated("summary", "STR_DESKTOP_COMMENT", texts, "  ", report)
    out.append("  <description>")
    out += translated("p", "STR_METAINFO_ABOUT", texts, "    ", report)
    out.append("    <ul>")
    for game in MINIGAMES:
        out += translated("li", "STR_PURPOSE_" + game, texts, "      ", report)
    out.append("    </ul>")
    out.append("  </description>")
    return out


def read_changelog(path):
    """[(version, YYYY-MM-DD, [item])], newest first."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    releases, current = [], None
    for number, line in enumerate(lines, start=1):
        if m := HEADER.match(line):
            current = {"version": m.group(2), "items": []}
        elif line.startswith("  * ") and current:
            current["items"].append(line[4:].strip())
        elif line.startswith("    ") and current and current["items"]:
            current["items"][-1] += " " + line.strip()
        elif (m := TRAILER.match(line)) and current:
            try:
                when = email.utils.parsedate_to_datetime(m.group(1))
            except (TypeError, ValueError):
                raise l10n.FileError(f"{path}, line {number}: not a date: {m.group(1)}")
            releases.append((current["version"], when.strftime("%Y-%m-%d"), current["items"]))
            current = None
    if not releases:
        raise l10n.FileError(f"{path}: no release")
    return releases


def releases_block(releases):
    out = ["  <releases>"]
    for version, date, items in releases:
        out.append(f'    <release version="{escape(version)}" date="{date}">')
        if items:
            out += ["      <description>", "        <ul>"]
            out += [f"          <li>{escape(item)}</li>" for item in items]
            out += ["        </ul>", "      </description>"]
        out.append("    </release>")
    out.append("  </releases>")
    return out


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    template, languages, changelog, version, out = argv

    def report(line):
        print(line, file=sys.stderr)

    try:
        texts = {code: {k: t for k, t, _ in l10n.read_language_file(os.path.join(languages, code + ".json"))}
                 for code in l10n.language_codes(languages)}
        if "EN" not in texts:
            raise l10n.FileError(f"{languages}: no EN.json")
        releases = read_changelog(changelog)
        if releases[0][0] != version:
            raise l10n.FileError(f"{changelog}: the newest release is {releases[0][0]}, the project's version is "
                                 f"{version}; add an entry for it")
        with open(template, encoding="utf-8") as f:
            body = f.read().split("\n")
        for marker, block in (("@TEXTS@", texts_block(texts, report)), ("@RELEASES@", releases_block(releases))):
            if marker not in body:
                raise l10n.FileError(f"{template}: no line {marker}")
            at = body.index(marker)
            body[at:at + 1] = block
        l10n.write_atomically(out, "\n".join(body))
    except (l10n.FileError, OSError) as e:
        report(f"error: {e}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
