#!/usr/bin/env python3
"""Lays out the browser build's content folder: a desktop build's content (scenes, pictures,
generated sounds and voices, languages), the fonts the desktop finds through fontconfig, cut to
the characters the language files use, with the table font_files_web.cpp reads, and ICU's cut
data file.

    stage_bundle.py CONTENT_DIR ICU_DAT OUT_DIR

Fonts come from the build machine's Debian packages, found by fc-match as the desktop finds
them; a face missing there stops the build with the package to install.
"""
import os
import shutil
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


def copy_content(content: Path, out: Path) -> None:
    for entry in content.iterdir():
        if entry.name in SKIPPED:
            continue
        target = out / entry.name
        if entry.is_dir():
            shutil.copytree(entry, target, dirs_exist_ok=True)
        else:
            shutil.copy2(entry, target)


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
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    content, icu, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    repo = Path(__file__).resolve().parents[2]
    if not (content / "scenes").is_dir() or not (content / "sounds").is_dir():
        sys.exit(f"error: {content} is not a built content folder (build the desktop game first)")
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    copy_content(content, out)
    stage_fonts(content, repo, out)
    (out / "icu").mkdir()
    shutil.copy2(icu, out / "icu" / icu.name)


if __name__ == "__main__":
    main()
