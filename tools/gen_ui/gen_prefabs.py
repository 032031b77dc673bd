#!/usr/bin/env python3
"""Writes the panel prefabs under assets/Resources/Prefab/ from the layouts in panels/.

The prefabs are ordinary scene data and may be edited by hand; these scripts are the quickest way
to keep the panels in one visual style. Shared pieces live in uikit.py, each group of panels in its
own file under panels/. Run: tools/gen_ui/gen_prefabs.py
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from panels import flow, level, meta, story  # noqa: E402

PANELS = {}
for group in (level, flow, story, meta):
    PANELS.update(group.PANELS)


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(root, "..", "..", "assets", "Resources", "Prefab")
    os.makedirs(out, exist_ok=True)
    for name, make in PANELS.items():
        doc = make()
        text = json.dumps(doc, ensure_ascii=False, indent=1)
        # Short arrays of numbers on one line.
        text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                      lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
        with open(os.path.join(out, name + ".prefab.json"), "w", encoding="utf-8") as f:
            f.write(text + "\n")
    print(f"gen_prefabs: {len(PANELS)} panels in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
