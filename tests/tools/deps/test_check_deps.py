#!/usr/bin/env python3
"""The include check on a small tree: what it reports, and that a sound graph passes."""

import json
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.environ.get("TOLQ_DEPS_TOOL",
                                  os.path.join(os.path.dirname(__file__), "../../../tools/deps")))
import check_deps  # noqa: E402


class CheckDepsTest(unittest.TestCase):
    def make_tree(self, files, targets):
        root = tempfile.mkdtemp(prefix="tolq_deps_")
        self.addCleanup(lambda: __import__("shutil").rmtree(root))
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        with open(os.path.join(root, "targets.jsonl"), "w", encoding="utf-8") as f:
            for t in targets:
                t.setdefault("type", "SHARED_LIBRARY")
                t.setdefault("loads", [])
                f.write(json.dumps(t) + "\n")
        folders = ["engine"]
        return root, check_deps.load_targets(os.path.join(root, "targets.jsonl"), set(folders)), folders

    # engine/low <- engine/mid <- engine/top; top's header-only subfolder and a sibling .cpp pairing.
    FILES = {
        "engine/low/Low.h": "#pragma once\n",
        "engine/low/Low.cpp": '#include "engine/low/Low.h"\n',
        "engine/mid/Mid.h": '#pragma once\n#include "engine/low/Low.h"\n',
        "engine/mid/Mid.cpp": '#include "Mid.h"\n#include <vector>\n#include "SDL.h"\n',
        "engine/top/Top.cpp": '#include "engine/mid/Mid.h"\n#include "engine/low/Low.h"\n',
        "engine/top/detail/Inline.h": '#pragma once\n#include "engine/mid/Mid.h"\n',
    }

    def targets(self, **changes):
        t = [
            {"name": "low", "dir": "engine/low", "sources": ["engine/low/Low.cpp"], "links": []},
            {"name": "mid", "dir": "engine/mid", "sources": ["engine/mid/Mid.cpp"], "links": ["low"]},
            {"name": "top", "dir": "engine/top", "sources": ["engine/top/Top.cpp"], "links": ["mid"]},
        ]
        for t_ in t:
            t_.update(changes.get(t_["name"], {}))
        return t

    def errors(self, files=None, **changes):
        root, targets, folders = self.make_tree(files or self.FILES, self.targets(**changes))
        return check_deps.check(root, targets, folders)

    def test_a_sound_graph_passes_with_transitive_includes(self):
        self.assertEqual(self.errors(), [])

    def test_reports(self):
        cases = [
            # (what changes, the expected reports)
            ("an include of a target not linked",
             {"top": {"links": ["low"]}, "files": {"engine/top/detail/Inline.h": ""}},
             'engine/top/Top.cpp:1: #include "engine/mid/Mid.h" is a header of mid, which top does not link'),
            ("a header-only subfolder counts as its library's",
             {"top": {"links": ["low"]}, "files": {"engine/top/Top.cpp": '#include "engine/low/Low.h"\n'}},
             'engine/top/detail/Inline.h:2: #include "engine/mid/Mid.h" is a header of mid, which top does not link'),
            ("a link nothing includes",
             {"mid": {"links": ["low"]}, "top": {"links": ["mid", "low"]},
              "files": {"engine/top/Top.cpp": '#include "engine/mid/Mid.h"\n', "engine/top/detail/Inline.h": ""}},
             "engine/top/CMakeLists.txt: top links low but includes none of its headers"),
            ("a load that is included",
             {"top": {"links": ["low"], "loads": ["mid"]}, "files": {"engine/top/detail/Inline.h": ""}},
             'engine/top/Top.cpp:1: #include "engine/mid/Mid.h" is a header of mid, which top does not link',
             "engine/top/CMakeLists.txt: top includes headers of mid: link it, do not only load it"),
            ("a load the links already bring",
             {"top": {"links": ["mid"], "loads": ["low"]},
              "files": {"engine/top/Top.cpp": '#include "engine/mid/Mid.h"\n'}},
             "engine/top/CMakeLists.txt: top loads low, which its links already bring"),
        ]
        for what, change, *expected in cases:
            with self.subTest(what):
                change = dict(change)
                files = dict(self.FILES)
                files.update(change.pop("files", {}))
                self.assertEqual(sorted(self.errors(files, **change)), sorted(expected))

    def test_public_engine_headers_show_no_platform_library(self):
        files = {
            # A backend's own folders may use the library.
            "engine/audio/sdl/SdlMixer.h": "#pragma once\n#include <SDL_mixer.h>\nMix_Chunk* c;\n",
            "engine/audio/web/Al.h": "#pragma once\n#include <AL/al.h>\nALuint b;\n",
            # Comments and strings may name one; the math and JSON libraries are part of the API.
            "engine/audio/Clip.h": ('#pragma once\n#include <glm/glm.hpp>\n'
                                    '// was a Mix_Chunk\nconst char* k = "SDL_Init";\n'
                                    "class Clip { struct Data; Data* data_; };\n"),
            "engine/ui/Font.h": "#pragma once\ntypedef struct _TTF_Font TTF_Font;\n",
            "engine/audio/Music.h": "#pragma once\nstruct _Mix_Music;\nvoid Play(_Mix_Music* m);\n",
            "engine/input/Input.h": '#pragma once\n#include "SDL.h"\nvoid Feed(const SDL_Event& e);\n',
            "engine/render/Tex.h": "#pragma once\n#include <GLES3/gl3.h>\nGLuint id; void f() { glBindTexture(0, 0); }\n",
        }
        root, _, _ = self.make_tree(files, [])
        # Each report: where, and the library name or header it shows.
        found = sorted((re.match(r"(\S+): (?:names (\S+),|#include <(\S+)>)", e).group(1, 2, 3)
                       for e in check_deps.check_seams(root)), key=str)
        self.assertEqual(found, sorted([
            ("engine/audio/Music.h:2", "_Mix_Music", None),
            ("engine/audio/Music.h:3", "_Mix_Music", None),
            ("engine/input/Input.h:2", None, "SDL.h"),
            ("engine/input/Input.h:3", "SDL_Event", None),
            ("engine/render/Tex.h:2", None, "GLES3/gl3.h"),
            ("engine/render/Tex.h:3", "GLuint", None),
            ("engine/render/Tex.h:3", "glBindTexture", None),
            ("engine/ui/Font.h:2", "TTF_Font", None),
            ("engine/ui/Font.h:2", "_TTF_Font", None),
        ], key=str))


if __name__ == "__main__":
    unittest.main(verbosity=1)
