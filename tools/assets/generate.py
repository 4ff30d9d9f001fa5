#!/usr/bin/env python3
"""Regenerates every committed picture and the pixel font from this folder's code.

Usage: python3 tools/assets/generate.py [repository root]
Needs only the Python 3 standard library; the output is the same on every run.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import console_images  # noqa: E402
import font_assets  # noqa: E402
import game_images  # noqa: E402
import logo  # noqa: E402


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", ".."))
    for sub in ("assets/graphics/debug", "assets/graphics/preloader", "assets/font",
                "game/files/graphics"):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
    for step in (console_images, logo, font_assets, game_images):
        print("generating", step.__name__)
        step.generate(root)


if __name__ == "__main__":
    main()
