#!/usr/bin/env python3
"""Fails when the headers of our sources include each other in a cycle, between files or
between folders (a folder's headers reaching another folder whose headers reach back)."""
import pathlib
import re
import sys

ROOTS = ["platform", "physics", "engine", "app", "game"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def headers(top):
    for root in ROOTS:
        yield from sorted((top / root).rglob("*.h"))


def cycles(graph):
    """Strongly connected components with more than one node (Tarjan, iterative)."""
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(graph[start]))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on.add(start)
        while work:
            node, edges = work[-1]
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter[0]
                    counter[0] += 1
                    stack.append(nxt)
                    on.add(nxt)
                    work.append((nxt, iter(graph.get(nxt, ()))))
                    break
                if nxt in on:
                    low[node] = min(low[node], index[nxt])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    part = []
                    while True:
                        n = stack.pop()
                        on.discard(n)
                        part.append(n)
                        if n == node:
                            break
                    if len(part) > 1:
                        found.append(sorted(part))
    return found


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    files, folders = {}, {}
    for h in headers(top):
        name = h.relative_to(top).as_posix()
        # Our headers are included as "kestrune/<folder>/...", which names <folder>/... here.
        found = (t.removeprefix("kestrune/") for t in INCLUDE.findall(h.read_text(errors="replace")))
        targets = [t for t in found if (top / t).is_file()]
        files[name] = targets
        here = str(pathlib.PurePosixPath(name).parent)
        for t in targets:
            there = str(pathlib.PurePosixPath(t).parent)
            if there != here:
                folders.setdefault(here, set()).add(there)
        folders.setdefault(here, set())
    bad = [("files", c) for c in cycles(files)] + [("folders", c) for c in cycles(folders)]
    for kind, part in bad:
        print(f"include cycle between {kind}: " + " -> ".join(part))
    print(f"{len(files)} headers in {len(folders)} folders, {len(bad)} include cycles")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
