#!/usr/bin/env python3
"""Doxygen's input filter for our headers (scripts/api-docs.sh): a "//" comment line becomes a
"///" documentation line, a "//" after a declaration a "///<" one, and the header's opening
comment (the lines after "#pragma once") moves to just above the class or struct that the file
is named after, which it describes. Prints the filtered file."""
import pathlib
import re
import sys

LINE = re.compile(r"^(\s*)//(?![/<])")
TRAILING = re.compile(r"([;{,)])(\s+)//(?![/<])")


def main():
    path = pathlib.Path(sys.argv[1])
    lines = path.read_text(errors="replace").split("\n")
    opening = []
    i = 0
    while i < len(lines) and not lines[i].startswith("#pragma once"):
        i += 1
    if i < len(lines):
        j = i + 1
        while j < len(lines) and lines[j].startswith("//"):
            opening.append(lines[j])
            j += 1
        if opening:
            del lines[i + 1:j]
    declaration = re.compile(r"^\s*(class|struct)\s+" + re.escape(path.stem) + r"\b[^;]*$")
    out = []
    placed = not opening
    for line in lines:
        if not placed and declaration.match(line):
            indent = re.match(r"\s*", line).group(0)
            out.extend(indent + "///" + c[2:] for c in opening)
            placed = True
        out.append(TRAILING.sub(r"\1\2///<", LINE.sub(r"\1///", line)))
    if not placed:  # no class of the file's name: the comment documents the file
        out.insert(1 if out and out[0].startswith("#pragma") else 0,
                   "/// \\file\n" + "\n".join("///" + c[2:] for c in opening))
    sys.stdout.write("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
