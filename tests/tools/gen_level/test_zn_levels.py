"""The puzzle level generator: every shipped ZN scene is what its level builds (nobody edited the
output or forgot to rebuild), its layout scripts hold every thing of it in view on every screen,
each item level wins with a line of its own in both languages, its table records and QA scripts
are what it writes (other records keep their line and place), and an item level without its
line, or with an ambience that is not there, is refused."""
import contextlib
import filecmp
import io
import json
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "gen_level"))
sys.path.insert(0, os.path.join(ROOT, "tools", "scenes"))
os.chdir(ROOT)
import make_bag_level  # noqa: E402
import znkit  # noqa: E402
import zn_levels  # noqa: E402

RES = os.path.join(ROOT, "assets", "Resources")


def load(*parts):
    with open(os.path.join(RES, *parts), encoding="utf-8") as f:
        return json.load(f)


def actions(doc, type_name):
    """Every action of that type in the scene's machines."""
    found = []

    def walk(o):
        for c in o.get("components", []):
            for s in c.get("fsm", {}).get("states", []):
                found.extend(a for a in s.get("actions", []) if a.get("type") == type_name)
        for child in o.get("children", []):
            walk(child)
    for o in doc["objects"]:
        walk(o)
    return found


class ShippedLevels(unittest.TestCase):
    def test_every_scene_is_what_its_level_builds(self):
        for lv in zn_levels.LEVELS:
            with self.subTest(level=lv.id):
                self.assertEqual(load("Scenes", f"Level_{lv.id}.scene.json"), zn_levels.scene(lv),
                                 "run python3 tools/gen_level/zn_levels.py --no-art")

    def test_every_thing_is_held_in_view_on_every_screen(self):
        """Each level's layout script per screen runs on that screen and checks every object of
        the shipped scene but the camera, the level machine and the rooms, stage by stage."""
        for lv in zn_levels.LEVELS:
            doc = load("Scenes", f"Level_{lv.id}.scene.json")
            things = {o["name"] for o in doc["objects"]} - {"Main Camera", "Level"}
            things -= {f"Room{i + 1}" for i in range(len(zn_levels.BACKGROUNDS[lv.id]))}
            for label, size, insets in znkit.SCREENS:
                with self.subTest(level=lv.id, screen=label):
                    with open(os.path.join(ROOT, znkit.SCRIPTS, f"zn_{lv.id}_view_{label}.tolq"),
                              encoding="utf-8") as f:
                        lines = f.read().splitlines()
                    run = next(x for x in lines if x.startswith("# tolq-game "))
                    self.assertIn(f"--scene Level_{lv.id} ", run)
                    self.assertIn(f"--screen {size}" + (f" --safe-area {insets}" if insets else " "), run)
                    checked = [x.split(" ", 1)[1] for x in lines if x.startswith("expect-in-view ")]
                    self.assertEqual(sorted(checked), sorted(things))
        # The clock tells the time the narration opens with: a thing of its own, not paint.
        self.assertIn("Clock", {o["name"] for o in load("Scenes", "Level_z2.scene.json")["objects"]})

    def test_every_item_icon_is_one_picture_of_the_game(self):
        """The bag looks an item's icon up by name in every atlas loaded so far, so a name that
        two atlases share could show another level's picture: ZN pictures carry their level's
        id, and each item's icon is exactly one picture."""
        where = {}
        for folder, _, files in os.walk(RES):
            for name in files:
                if name.endswith(".atlas.json"):
                    path = os.path.relpath(os.path.join(folder, name), RES)
                    with open(os.path.join(folder, name), encoding="utf-8") as f:
                        for sprite in json.load(f)["sprites"]:
                            where.setdefault(sprite, []).append(path)
        for lv in zn_levels.LEVELS:
            with self.subTest(level=lv.id):
                names = load(*(zn_levels.atlas_path(lv) + ".atlas.json").split("/"))["sprites"]
                self.assertEqual([n for n in names if not n.startswith(lv.id + "_")], [])
        for item in load("Configs", "BagItemCfg.json"):
            with self.subTest(item=item["ID"]):
                self.assertEqual(len(where.get(item["IconUrl"], [])), 1, where.get(item["IconUrl"]))

    def test_item_levels_win_with_their_own_line(self):
        lines = {r["SayID"]: r for r in load("Configs", "SayTextVoCfg.json")}
        levels = [(lv.id, lv.win_line(), lv.win_text) for lv in zn_levels.LEVELS if not lv.story]
        levels.append(("b1", make_bag_level.WIN_LINE, make_bag_level.WIN_TEXT))
        texts = set()
        for lid, line, text in levels:
            with self.subTest(level=lid):
                wins = actions(load("Scenes", f"Level_{lid}.scene.json"), "EXGameWin")
                self.assertTrue(wins)
                self.assertEqual({w.get("endText") for w in wins}, {line})
                self.assertEqual(lines[line]["LangTxt"], text)
                for code in ("zh-cn", "en"):
                    self.assertTrue(text[code].strip())
                texts.add(text["en"])
        self.assertEqual(len(texts), len(levels), "each level a line of its own")

    def test_ambiences_loop_from_the_start(self):
        for lid in [lv.id for lv in zn_levels.LEVELS if lv.ambience] + ["b1"]:
            with self.subTest(level=lid):
                plays = [a for a in actions(load("Scenes", f"Level_{lid}.scene.json"), "EXAudioIDPlay")
                         if a.get("audioID", "").startswith("amb_")]
                self.assertEqual(len(plays), 1)
                self.assertTrue(plays[0]["isLoop"])
                self.assertIn(plays[0]["audioID"], znkit.ambiences())


class Written(unittest.TestCase):
    """The generator run on a copy: what it writes besides the scenes and pictures."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.saved = (znkit.RES, znkit.write_script.__defaults__, znkit.view_script.__defaults__)

    def tearDown(self):
        znkit.RES, znkit.write_script.__defaults__, znkit.view_script.__defaults__ = self.saved
        shutil.rmtree(self.tmp)

    def test_the_shared_tables_and_qa_scripts_are_what_the_levels_write(self):
        shutil.copytree(os.path.join(RES, "Configs"), os.path.join(self.tmp, "Configs"))
        znkit.RES = self.tmp
        stale = [os.path.basename(p) for p in zn_levels.tables()
                 if not filecmp.cmp(p, os.path.join(RES, "Configs", os.path.basename(p)), shallow=False)]
        znkit.RES = self.saved[0]  # the scripts read the shipped pictures' atlases
        scripts = os.path.join(self.tmp, "scripts")
        os.makedirs(scripts)
        # Into a folder of its own, not the checkout's.
        znkit.write_script.__defaults__ = znkit.view_script.__defaults__ = (scripts,)
        for lv in zn_levels.LEVELS:
            for outcome in ("win", "lose"):
                for lang in zn_levels.LANGS:
                    zn_levels.script(lv, outcome, lang)
            for screen in znkit.SCREENS:
                zn_levels.view_script(lv, screen)
        written = sorted(os.listdir(scripts))
        self.assertEqual(len(written), len(zn_levels.LEVELS) * 8)
        stale += [f for f in written if not filecmp.cmp(os.path.join(scripts, f),
                                                        os.path.join(ROOT, znkit.SCRIPTS, f), shallow=False)]
        self.assertEqual(stale, [], "run python3 tools/gen_level/zn_levels.py --no-art")

    def test_only_the_generators_records_change_and_the_others_keep_their_line_and_place(self):
        os.makedirs(os.path.join(self.tmp, "Configs"))
        path = os.path.join(self.tmp, "Configs", "T.json")
        theirs = ['{"ID": "s1", "Name": "一"}', '{"ID": "b1", "Name": "小屋"}', '{"ID": "s2", "Name": "二"}']
        with open(path, "w", encoding="utf-8") as f:
            f.write("[\n  " + ",\n  ".join([theirs[0], '{"ID": "z2", "Name": "old"}', theirs[1],
                                             '{"ID": "z1", "Name": "old"}', theirs[2]]) + "\n]\n")
        znkit.RES = self.tmp
        mine = [{"ID": "z10", "Name": "十"}, {"ID": "z2", "Name": "二"}, {"ID": "x1", "Name": "甲"}]
        zn_id = lambda v: v[0] in "zx"  # noqa: E731
        cases = [
            (True, [theirs[0], '{"ID": "x1", "Name": "甲"}', '{"ID": "z2", "Name": "二"}',
                    '{"ID": "z10", "Name": "十"}', theirs[1], theirs[2]]),  # where the first stood
            (False, [theirs[0], '{"ID": "z10", "Name": "十"}', '{"ID": "z2", "Name": "二"}',
                     '{"ID": "x1", "Name": "甲"}', theirs[1], theirs[2]]),  # in the order given
        ]
        for ordered, lines in cases:
            with self.subTest(ordered=ordered):
                znkit.merge_table("T", "ID", mine, zn_id, ordered=ordered)
                with open(path, encoding="utf-8") as f:
                    self.assertEqual(f.read(), "[\n  " + ",\n  ".join(lines) + "\n]\n")
        # None of its own there yet: they go last.
        with open(path, "w", encoding="utf-8") as f:
            f.write("[\n  " + ",\n  ".join(theirs) + "\n]\n")
        znkit.merge_table("T", "ID", mine[1:2], zn_id)
        with open(path, encoding="utf-8") as f:
            self.assertEqual(f.read().splitlines()[1:-1],
                             ["  " + t + "," for t in theirs] + ['  {"ID": "z2", "Name": "二"}'])


class Refused(unittest.TestCase):
    def test_an_ambience_that_is_not_there(self):
        with self.assertRaises(ValueError) as e:
            znkit.ambience_machine("amb_storm")
        self.assertIn("no ambience 'amb_storm' (Audio/ has: amb_night_street, amb_park", str(e.exception))
        with self.assertRaises(ValueError):
            znkit.ambience_machine("win")  # a clip, but no ambience

    def test_an_item_level_without_its_win_line(self):
        saved = list(zn_levels.LEVELS)
        try:
            bare = zn_levels.Level("z9", zn_levels.T("名字", "Name"), 9)
            zn_levels.LEVELS.append(bare)
            with self.assertRaises(SystemExit) as e, contextlib.redirect_stderr(io.StringIO()):
                zn_levels.check_levels()
            self.assertIn("item level z9 has no win_text", str(e.exception.code))
            bare.win_text = zn_levels.T("赢了", " ")
            with self.assertRaises(SystemExit) as e:
                zn_levels.check_levels()
            self.assertIn('level z9: win_text has no "en" text', str(e.exception.code))
        finally:
            zn_levels.LEVELS[:] = saved
        zn_levels.check_levels()  # the shipped ones pass


if __name__ == "__main__":
    unittest.main()
