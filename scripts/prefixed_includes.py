#!/usr/bin/env python3
"""Fails when a source includes one of the engine's own headers without the kestrune/ prefix
("engine/Engine.h" instead of "kestrune/engine/Engine.h"). Installed, the headers live under
include/kestrune/ only, so an unprefixed include would not build in a game."""
import pathlib
import re
import subprocess
import sys

FOLDERS = ("platform", "physics", "engine", "app")
UNPREFIXED = re.compile(r'^\s*#\s*include\s+["<](' + "|".join(FOLDERS) + r')/[^">]*[">]', re.M)


def main():
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    listed = subprocess.run(["git", "-C", str(top), "ls-files", "--", "*.cpp", "*.h"],
                            capture_output=True, text=True)
    if listed.returncode == 0:
        files = [top / f for f in listed.stdout.splitlines()]
    else:  # not a git checkout: every source outside the build folders
        files = [p for p in top.rglob("*") if p.suffix in (".cpp", ".h") and "build" not in p.parts]
    bad = []
    for path in files:
        if not path.is_file():
            continue
        text = path.read_text(errors="replace")
        for m in UNPREFIXED.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            bad.append(f"{path.relative_to(top)}:{line}: {m.group(0).strip()}")
    for b in bad:
        print(b)
    if bad:
        print(f"{len(bad)} includes of the engine's headers lack the kestrune/ prefix "
              "(write \"kestrune/engine/...\")")
        return 1
    print(f"{len(files)} sources, every engine include prefixed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
