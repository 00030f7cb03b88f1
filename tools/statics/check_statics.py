#!/usr/bin/env python3
"""Every object with static storage that a run could change is one the project knows of.

The game's state lives in the run's context (engine/core/run_context.h), so that a new run
starts clean by construction. This reads the writable data (.data and .bss sections) of the
engine's and the game's object files and fails on a symbol that tools/statics/allowed.txt does
not name: a new static that outlives a run. Each line of allowed.txt is a regular expression
over the demangled name, a tab, and why it can't live in the run.

usage: check_statics.py [--list] ALLOWED_FILE OBJECT_LIST...   (object lists as CMake gives them,
';'-joined); --list also prints every known static that changes, with its reason.
"""
import re
import subprocess
import sys


def writable_symbols(obj):
    out = subprocess.run(["nm", "-C", "--format=sysv", "--defined-only", obj],
                         check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        fields = [f.strip() for f in line.split("|")]
        if len(fields) < 7:
            continue
        name, section = fields[0], fields[6]
        writable = section.startswith((".data", ".bss", ".tbss", ".tdata")) and not section.startswith(".data.rel.ro")
        # The compiler's own and the standard library's (regex tables, the no-op coroutine), and
        # what a sanitizer adds beside each global it watches (ASan's one-definition markers).
        if not writable or name.startswith((".L", "guard variable for", "_GLOBAL__", "DW.ref.", "std::",
                                            "__odr_asan", "__asan_", "___asan_gen_", "__tsan_",
                                            "__ubsan_", "__sancov")):
            continue
        yield name


def main():
    args = sys.argv[1:]
    listing = bool(args) and args[0] == "--list"
    if listing:
        args = args[1:]
    if len(args) < 2:
        print(__doc__)
        return 2
    allowed = args[0]
    rules = []
    with open(allowed, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            pattern, _, why = line.partition("\t")
            if not why.strip():
                print(f"{allowed} line {number}: no reason after the tab")
                return 1
            rules.append((re.compile(pattern), why))
    objects = [o for arg in args[1:] for o in arg.split(";") if o.endswith(".o")]
    unknown, changing, constant = [], {}, set()
    for obj in objects:
        for name in writable_symbols(obj):
            reason = next((why for rule, why in rules if rule.search(name)), None)
            # A name in an anonymous namespace is an object of each file that has it; any other
            # name is one object, however many files carry a copy (inline and template statics).
            key = (obj if "(anonymous namespace)" in name else "", name)
            if reason is None:
                unknown.append((obj, name))
            elif reason.startswith("constant"):
                constant.add(key)
            else:
                changing[key] = reason
    print(f"statics outside the run: {len(changing)} that change, {len(constant)} set once and only read after")
    if listing:
        for key in sorted(changing):
            where = f" ({key[0].rsplit('/', 1)[-1]})" if key[0] else ""
            print(f"  {key[1]}{where}: {changing[key]}")
    for obj, name in unknown:
        print(f"{obj}: '{name}' is a static no one knows of: keep it in the run's context "
              f"(engine/core/run_context.h), or add it to {allowed} with why it can't live in the run")
    return 1 if unknown else 0


if __name__ == "__main__":
    sys.exit(main())
