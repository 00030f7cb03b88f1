#!/usr/bin/env python3
"""The include-cycle check over small trees: what it refuses, what it lets through, what it says.

usage: check_include_cycles_test.py CHECK_SCRIPT
"""
import os
import subprocess
import sys
import tempfile

# (what the tree shows, files and their text, exit code wanted, lines the report must hold,
# folders the check looks at)
CASES = [
    ("a knot through .cpp files and a third unit",
     {"a/one.h": "", "a/one.cpp": '#include "b/two.h"\n',
      "b/two.h": '#include "c/three.h"\n', "b/two.cpp": "",
      "c/three.h": "", "c/three.cpp": '#include "engine/x.h"\n\n#include "a/one.h"\n'},
     1, ["include cycle of 3 units: a/one, b/two, c/three",
         "  a/one.cpp:1 includes b/two.h", "  b/two.h:1 includes c/three.h", "  c/three.cpp:3 includes a/one.h"]),
    ("a diamond, and a header with its own .cpp, is no cycle",
     {"a/top.cpp": '#include "a/top.h"\n#include "b/left.h"\n#include "c/right.h"\n', "a/top.h": "",
      "b/left.h": '#include "c/base.h"\n', "c/right.h": '#include "c/base.h"\n',
      "c/base.h": "", "c/base.cpp": '#include "c/base.h"\n'},
     0, ["0 include cycles, 0 includes without a folder"]),
    ("an include found beside the file, past the layer's include path",
     {"a/one.cpp": '#include "one.h"\n', "a/one.h": ""},
     1, ['a/one.cpp:1: #include "one.h" names no folder']),
    ("a knot inside a nested folder; its sibling folder is not looked at",
     {"c/d/one.h": '#include "c/d/two.h"\n', "c/d/two.cpp": '#include "c/d/one.h"\n',
      "x/y.h": '#include "c/d/one.h"\n', "c/d/three.cpp": '#include "x/y.h"\n'},
     1, ["include cycle of 2 units: c/d/one, c/d/two", "3 units in c/d"], ["c/d"]),
]


def main():
    check = sys.argv[1]
    failures = 0
    for what, files, code, expected, *folders in CASES:
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.write(text)
            run = subprocess.run([sys.executable, check, root, *(folders[0] if folders else ["a", "b", "c"])],
                                 capture_output=True, text=True)
        lines = run.stdout.splitlines()
        missing = [e for e in expected if not any(e in line for line in lines)]
        if run.returncode != code or missing:
            failures += 1
            print(f"FAIL {what}: exit {run.returncode} (wanted {code}), missing {missing}\n{run.stdout}{run.stderr}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
