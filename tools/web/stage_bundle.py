#!/usr/bin/env python3
"""Lays out the browser build's content folder: a desktop build's content (scenes, pictures,
generated sounds, languages), the fonts the desktop finds through fontconfig, cut to the
characters the language files use, with the table font_files_web.cpp reads, and ICU's cut
data file. The voices stay out of it: each language's are one file in SITE_DIR/voices/, named
by a hash of what it holds, with SITE_DIR/voices.json naming the file of each language; the
page fetches a language's file when its voices are asked for.

    stage_bundle.py CONTENT_DIR ICU_DAT OUT_DIR SITE_DIR

Fonts come from the build machine's Debian packages, found by fc-match as the desktop finds
them; a face missing there stops the build with the package to install.
"""
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
from pathlib import Path

# The families the game draws with (engine/backend/sdl/sdl_text.cpp) and their packages.
# A CJK face draws its own language's file and the languages' names: cut to those, each is a
# tenth of the size it has cut to every file.
FAMILIES = [
    ("Andika", "fonts-sil-andika", None),
    ("Noto Sans", "fonts-noto-core", None),
    ("Noto Sans Devanagari", "fonts-noto-core", None),
    ("Noto Sans Thai", "fonts-noto-core", None),
    ("Noto Sans CJK JP", "fonts-noto-cjk", "JA"),
    ("Noto Sans CJK KR", "fonts-noto-cjk", "KO"),
    ("Noto Sans CJK SC", "fonts-noto-cjk", "ZH"),
    ("Noto Sans CJK TC", "fonts-noto-cjk", "ZH_TW"),
]
# Debian's python3-fonttools, whatever python runs this script.
SUBSET = ["/usr/bin/python3", "-m", "fontTools.subset"]
# Written by the build, never drawn from.
SKIPPED = {"CMakeFiles", "Makefile", "cmake_install.cmake"}


# Under the content folder; web/page.js unpacks a language's file to the same place.
VOICES = Path("sounds") / "voices"


def copy_content(content: Path, out: Path) -> None:
    voices = (content / VOICES).resolve()
    for entry in content.iterdir():
        if entry.name in SKIPPED:
            continue
        target = out / entry.name
        if entry.is_dir():
            shutil.copytree(entry, target, dirs_exist_ok=True,
                            ignore=lambda folder, names: [n for n in names if (Path(folder) / n).resolve() == voices])
        else:
            shutil.copy2(entry, target)


def pack_voices(content: Path, site: Path) -> None:
    """One file a language: a little-endian 32-bit length, that many bytes of JSON listing
    [file name, size] pairs, then the files' bytes one after the other (what page.js reads)."""
    folder = site / "voices"
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    index = {}
    for language in sorted(p for p in (content / VOICES).iterdir() if p.is_dir()):
        clips = sorted(p for p in language.iterdir() if p.is_file())
        listing = json.dumps([[c.name, c.stat().st_size] for c in clips], separators=(",", ":")).encode()
        data = struct.pack("<I", len(listing)) + listing + b"".join(c.read_bytes() for c in clips)
        name = f"{language.name}-{hashlib.sha256(data).hexdigest()[:12]}.pack"
        (folder / name).write_bytes(data)
        index[language.name] = f"voices/{name}"
    (site / "voices.json").write_text(json.dumps(index, indent=0, sort_keys=True) + "\n")


def characters_of(content: Path, repo: Path, language: str | None) -> str:
    """Every character a screen can show in a face: the language files (or the one language's),
    and the languages' own names (the language screen writes each in its script), with
    printable ASCII for numbers."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    pattern = f"{language}.json" if language else "*.json"
    sources = sorted((content / "languages").glob(pattern))
    sources.append(repo / "localization" / "language_utils.cpp")
    for source in sources:
        chars.update(source.read_text(encoding="utf-8"))
    chars.discard("\n")
    return "".join(sorted(chars))


def font_file(family: str, package: str, bold: bool) -> tuple[str, int]:
    pattern = family + (":bold" if bold else "")
    found = subprocess.run(["fc-match", "-f", "%{family[0]}\t%{file}\t%{index}", pattern],
                           check=True, capture_output=True, text=True).stdout.split("\t")
    if found[0] != family:
        sys.exit(f"error: the font \"{family}\" is missing: install the Debian package {package}")
    return found[1], int(found[2])


def stage_fonts(content: Path, repo: Path, out: Path) -> None:
    fonts = out / "fonts"
    fonts.mkdir(parents=True, exist_ok=True)
    text = fonts / "characters.txt"
    rows = []
    for family, package, language in FAMILIES:
        text.write_text(characters_of(content, repo, language), encoding="utf-8")
        for bold in (False, True):
            path, index = font_file(family, package, bold)
            name = family.replace(" ", "") + ("-Bold" if bold else "-Regular") + ".otf"
            # Every layout feature stays (Thai and Devanagari need theirs); hinting stays too, so
            # the browser draws each glyph as the desktop does.
            subprocess.run(SUBSET + [path, f"--font-number={index}", f"--text-file={text}",
                            "--layout-features=*", "--notdef-outline", "--name-IDs=*",
                            f"--output-file={fonts / name}"], check=True)
            rows.append(f"{family}\t{'bold' if bold else 'regular'}\t{name}\t0\n")
    text.unlink()
    (fonts / "fonts.tsv").write_text("".join(rows), encoding="utf-8")


def main() -> None:
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    content, icu, out, site = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3]), Path(sys.argv[4])
    repo = Path(__file__).resolve().parents[2]
    if not (content / "scenes").is_dir() or not (content / "sounds").is_dir():
        sys.exit(f"error: {content} is not a built content folder (build the desktop game first)")
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    copy_content(content, out)
    pack_voices(content, site)
    stage_fonts(content, repo, out)
    (out / "icu").mkdir()
    shutil.copy2(icu, out / "icu" / icu.name)


if __name__ == "__main__":
    main()
