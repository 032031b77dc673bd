#!/usr/bin/env python3
"""Writes the panel prefabs under assets/Resources/Prefab/ from the layouts in panels/.

The prefabs are ordinary scene data and may be edited by hand; these scripts are the quickest way
to keep the panels in one visual style. Shared pieces live in uikit.py, each group of panels in its
own file under panels/. Each group's texts (declared with tr()) go to the UI text table
Configs/UIText/panels_<group>.json. Run: tools/gen_ui/gen_prefabs.py
"""
import importlib
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import uikit  # noqa: E402

GROUPS = ("level", "flow", "story", "meta")


def main():
    root = os.path.dirname(os.path.abspath(__file__))
    assets = os.path.join(root, "..", "..", "assets")
    out = os.path.join(assets, "Resources", "Prefab")
    os.makedirs(out, exist_ok=True)
    count = 0
    for group in GROUPS:
        uikit.take_texts()
        # Imported here so that texts declared at module level count for their own group.
        module = importlib.import_module("panels." + group)
        for name, make in module.PANELS.items():
            doc = make()
            text = json.dumps(doc, ensure_ascii=False, indent=1)
            # Short arrays of numbers on one line.
            text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                          lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
            with open(os.path.join(out, name + ".prefab.json"), "w", encoding="utf-8") as f:
                f.write(text + "\n")
            count += 1
        uikit.write_texts(uikit.take_texts(), assets, "panels_" + group)
    print(f"gen_prefabs: {count} panels in {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
