#!/usr/bin/env python3
"""Fails when a generated asset is stale: runs every generator of tools/ into
a temporary folder and compares each file it writes with the committed one
under assets/. CTest runs it as the test generated_assets.

    tools/check_generated.py
"""
import filecmp
import os
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(TOOLS), "assets")
# Each generator and the folder of assets/ it writes into (empty: assets/ itself,
# with its own sub-folders).
GENERATORS = [("make_weapons.py", ""), ("make_player.py", ""), ("make_tactical_soldiers.py", ""),
              ("make_battlegrounds.py", ""), ("make_skydive.py", ""), ("make_companions.py", ""),
              ("make_menu.py", "scenes")]


def main():
    stale = []
    with tempfile.TemporaryDirectory() as tmp:
        for g, into in GENERATORS:
            out = os.path.join(tmp, g)
            subprocess.run([sys.executable, os.path.join(TOOLS, g), out], check=True, stdout=subprocess.DEVNULL)
            for folder, _, files in os.walk(out):
                for f in files:
                    rel = os.path.join(into, os.path.relpath(os.path.join(folder, f), out))
                    mine = os.path.join(ASSETS, rel)
                    if not os.path.exists(mine) or not filecmp.cmp(os.path.join(folder, f), mine, shallow=False):
                        stale.append((rel, g))
    for rel, g in stale:
        print("stale: assets/%s (run tools/%s and commit the result)" % (rel, g))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
