#!/usr/bin/env python3
"""The generated selection scenes, panels, the tutorial and the cabin level, their text tables and
layout scripts match their generators: run each generator on a copy of the repository's tools,
assets and QA scripts and compare what it writes with what is committed. A change to a shared layout helper (a button's caption, a label's box) that was not
followed by regenerating every file built on it fails here, naming the files."""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
GENERATORS = [
    os.path.join("tools", "scenes", "meta_scenes.py"),
    os.path.join("tools", "gen_ui", "gen_prefabs.py"),
    os.path.join("tools", "gen_level", "level0.py"),
    os.path.join("tools", "scenes", "make_bag_level.py"),
]
SCRIPTS = os.path.join("tests", "e2e", "scripts")
OUTPUTS = [
    os.path.join("assets", "Resources", "Scenes"),
    os.path.join("assets", "Resources", "Prefab"),
    os.path.join("assets", "Resources", "Configs"),
    SCRIPTS,
]


def differing(a, b, rel=""):
    """Files under a whose copy under b differs or is missing, relative to a."""
    out = []
    for name in sorted(os.listdir(a)):
        pa, pb, pr = os.path.join(a, name), os.path.join(b, name), os.path.join(rel, name)
        if os.path.isdir(pa):
            out += differing(pa, pb, pr) if os.path.isdir(pb) else [pr + "/"]
        elif not os.path.isfile(pb) or not filecmp.cmp(pa, pb, shallow=False):
            out.append(pr)
    return out


def main():
    with tempfile.TemporaryDirectory(prefix="tolq-gen-") as tmp:
        for part in ("tools", "assets", SCRIPTS):
            shutil.copytree(os.path.join(ROOT, part), os.path.join(tmp, part))
        for gen in GENERATORS:
            run = subprocess.run([sys.executable, gen], cwd=tmp, capture_output=True, text=True)
            if run.returncode != 0:
                sys.exit(f"{gen} failed ({run.returncode}):\n{run.stdout}{run.stderr}")
        stale = []
        for out in OUTPUTS:
            stale += [os.path.join(out, f) for f in differing(os.path.join(tmp, out),
                                                                os.path.join(ROOT, out))]
        if stale:
            sys.exit("generated files differ from their generators' output (run "
                     + " and ".join(f"python3 {g}" for g in GENERATORS) + "):\n  "
                     + "\n  ".join(stale))
    print("generated scenes, panels, levels, texts and scripts match their generators")


if __name__ == "__main__":
    main()
