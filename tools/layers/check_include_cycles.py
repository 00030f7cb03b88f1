#!/usr/bin/env python3
"""No two files of the game include each other, even by way of others.

A unit is a header and its .cpp (framework/assets.h and framework/assets.cpp); a unit depends on
every unit whose header one of its files includes. A cycle of units is a knot that no layer can
hold: each needs the others built and rebuilt with it. This fails on every cycle and prints one
round of it, each step with the file and line of its include. It also fails on a quoted include
that names no folder ("popup.h"): that one is found beside the including file, past the layer's
include path.

usage: check_include_cycles.py SOURCE_ROOT FOLDER...   (a FOLDER may be nested: engine/imgui)
"""
import os
import re
import sys
from collections import deque

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_units(root, folders):
    """unit -> {included unit: (file, line)}, and the includes that name no folder."""
    units, bare = {}, []
    for folder in folders:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(directory, name), root)
                unit = os.path.splitext(path)[0]
                edges = units.setdefault(unit, {})
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(1)
                        if "/" not in included:
                            bare.append(f"{path}:{number}: #include \"{included}\" names no folder")
                            continue
                        target = os.path.splitext(included)[0]
                        if target != unit and any(included.startswith(f + "/") for f in folders):
                            edges.setdefault(target, (path, number))
    return units, bare


def strongly_connected(units):
    """Tarjan's components of more than one unit, without recursion."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(units):
        if start in index:
            continue
        work = [(start, iter(sorted(units.get(start, {}))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(units.get(child, {})))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def one_round(units, component):
    """The shortest way from the component's first unit back to itself, inside the component."""
    members, first = set(component), component[0]
    came_from = {}
    queue = deque([first])
    while queue:
        node = queue.popleft()
        for child in sorted(units.get(node, {})):
            if child not in members:
                continue
            if child == first:
                path = [node]
                while path[-1] != first:
                    path.append(came_from[path[-1]])
                path.reverse()
                return path + [first]
            if child not in came_from:
                came_from[child] = node
                queue.append(child)
    return component


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    root, folders = sys.argv[1], sys.argv[2:]
    units, bare = read_units(root, folders)
    cycles = strongly_connected(units)
    for line in bare:
        print(line)
    for component in cycles:
        print(f"include cycle of {len(component)} units: {', '.join(component)}")
        path = one_round(units, component)
        for a, b in zip(path, path[1:]):
            file, number = units[a][b]
            print(f"  {file}:{number} includes {b}.h")
    print(f"{len(units)} units in {', '.join(folders)}: {len(cycles)} include cycles, {len(bare)} includes without a folder")
    return 1 if cycles or bare else 0


if __name__ == "__main__":
    sys.exit(main())
