"""The story level generator: a storyboard becomes the level's records in the shared tables
(only its own ids rewritten, other records kept in place), its scene and its QA scripts; broken
storyboards are refused naming the file and the field."""
import contextlib
import copy
import io
import json
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "gen_story"))
import gen_story  # noqa: E402

TEXT = {"zh-cn": "一句话。", "en": "A line."}


def board(**over):
    b = {
        "id": "s7",
        "title": dict(TEXT),
        "background": {"picture": "bg"},
        "props": [{"name": "A", "picture": "a", "collider": [1, 1]},
                  {"name": "B", "picture": "b", "position": [2, 0], "collider": [1, 1]},
                  {"name": "C", "picture": "c", "position": [-2, 0], "collider": [1, 1],
                   "steps": [2]}],
        "steps": [
            {"narration": [dict(TEXT), dict(TEXT)],
             "hotspots": [{"prop": "A", "choice": "right", "lines": [dict(TEXT)]},
                          {"prop": "B", "choice": "mislead", "then": "back", "lines": [dict(TEXT)]}],
             "win": dict(TEXT), "lose": dict(TEXT)},
            {"narration": [dict(TEXT)],
             "hotspots": [{"prop": "C", "choice": "right", "lines": [dict(TEXT)]},
                          {"prop": "A", "choice": "wrong", "lines": [dict(TEXT), dict(TEXT)]}],
             "win": dict(TEXT), "lose": dict(TEXT)}],
        "answer": [dict(TEXT)],
        "tip": dict(TEXT),
    }
    b.update(over)
    return b


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        res = os.path.join(self.tmp, "assets", "Resources")
        for sub in ("Configs", "Scenes"):
            os.makedirs(os.path.join(res, sub))
        os.makedirs(os.path.join(self.tmp, "scripts"))
        os.makedirs(os.path.join(self.tmp, "levels"))
        for name in ("LevelCfg", "ChapterVoCfg", "SayVoCfg", "SayTextVoCfg", "AnswerCfg", "TipCfg"):
            shutil.copy(os.path.join(ROOT, "assets", "Resources", "Configs", name + ".json"),
                        os.path.join(res, "Configs"))
        shutil.copy(os.path.join(ROOT, "assets", "project.json"), os.path.join(self.tmp, "assets"))
        self.saved = (gen_story.ROOT, gen_story.RES, gen_story.CFG, gen_story.SCRIPTS)
        gen_story.ROOT, gen_story.RES = self.tmp, res
        gen_story.CFG, gen_story.SCRIPTS = os.path.join(res, "Configs"), os.path.join(self.tmp, "scripts")

    def tearDown(self):
        gen_story.ROOT, gen_story.RES, gen_story.CFG, gen_story.SCRIPTS = self.saved
        shutil.rmtree(self.tmp)

    def write(self, b):
        path = os.path.join(self.tmp, "levels", b["id"] + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(b, f, ensure_ascii=False)
        return path

    def table(self, name):
        with open(os.path.join(gen_story.CFG, name + ".json"), encoding="utf-8") as f:
            text = f.read()
        return text, json.loads(text)

    def test_only_the_levels_own_records_change_and_others_keep_their_lines(self):
        before = {n: self.table(n) for n in ("SayVoCfg", "SayTextVoCfg", "LevelCfg", "AnswerCfg")}
        gen_story.generate(self.write(board()), art=False)
        gen_story.generate(self.write(board()), art=False)  # a second run changes nothing more
        _, says = self.table("SayVoCfg")
        mine = [r for r in says if 8000 <= r["SayID"] <= 8999]
        # Step 1: narration 8101, hotspots 8110 and 8112 with its redirect 8113; step 2: 8201...
        self.assertEqual([r["SayID"] for r in mine], [8101, 8110, 8113, 8112, 8201, 8210, 8212])
        by_id = {r["SayID"]: r for r in mine}
        self.assertEqual(by_id[8112]["misleadSayId"], 8113)
        self.assertFalse(by_id[8113]["IsContinue"], "a back redirect ends without a verdict")
        self.assertTrue(by_id[8110]["IsContinue"])
        _, chapters = self.table("ChapterVoCfg")
        ch = next(c for c in chapters if c["ChapterID"] == "s7")
        self.assertEqual(ch["Describe"], [8101, 8201])
        self.assertEqual(ch["NextId"], [8110, 8210])
        for name, (text, old) in before.items():
            key = list(old[0].keys())[0]
            new_text, new = self.table(name)
            others = [r for r in new if not (name.startswith("Say") and 8000 <= r[key] <= 89999)
                      and not (name == "LevelCfg" and r[key] == "s7")
                      and not (name == "AnswerCfg" and r[key] == 7)]
            kept = [r for r in old if r in others]
            self.assertEqual(others, kept, name)  # same records, same order
            for line in new_text.splitlines()[1:-1]:
                json.loads(line.rstrip(","))  # one record per line

    def test_the_level_record_takes_the_storyboards_level_member_else_keeps_its_values(self):
        def record():
            _, levels = self.table("LevelCfg")
            return next(r for r in levels if r["ID"] == "s97")
        base = {"ID": "s97", "Path": "Level_s97", "Order": 97, "AnswerID": 97}
        cases = [
            (None, dict(base, NextID="", LockType=0, Img="level_97")),  # a new record
            ({"next": "s98", "lock": 1, "img": "night"}, dict(base, NextID="s98", LockType=1, Img="night")),
            (None, dict(base, NextID="s98", LockType=1, Img="night")),  # left out: they stay
            ({"lock": 0}, dict(base, NextID="s98", LockType=0, Img="night")),
        ]
        with contextlib.redirect_stdout(io.StringIO()):
            for level, want in cases:
                with self.subTest(level=level):
                    gen_story.generate(self.write(board(id="s97", **({"level": level} if level else {}))),
                                       art=False)
                    self.assertEqual(record(), want)
        _, tips = self.table("TipCfg")
        self.assertEqual([t["LevelID"] for t in tips].count(97), 1)

    def test_the_scene_routes_taps_by_step_and_marks_the_hints(self):
        gen_story.generate(self.write(board()), art=False)
        with open(os.path.join(gen_story.RES, "Scenes", "Level_s7.scene.json"), encoding="utf-8") as f:
            scene = json.load(f)
        objs = {o["name"]: o for o in scene["objects"]}
        a = objs["A"]
        machine = next(c for c in a["components"] if c["type"] == "StateMachine")["fsm"]
        talks = {s["name"]: s["actions"][0]["SayId"] for s in machine["states"]
                 if s["name"].startswith("Talk")}
        self.assertEqual(talks, {"Talk1": 8110, "Talk2": 8212})
        self.assertEqual([c["name"] for c in a["children"]], ["8110"])
        self.assertEqual([c["name"] for c in objs["C"]["children"]], ["8210"])
        level = next(c for c in objs["Level"]["components"] if c["type"] == "StateMachine")["fsm"]
        shows = {s["name"]: s["actions"] for s in level["states"] if s["name"].startswith("Show")}
        self.assertEqual(shows["Show1"], [{"type": "SetActive", "target": {"ref": "C"}, "active": False}])
        self.assertTrue(shows["Show2"][0]["active"])

    def test_scripts_win_every_step_and_lose_the_chosen_one(self):
        gen_story.generate(self.write(board(qa={"lose_step": 1, "lose_with": "B"})), art=False)
        self.assertRaises(gen_story.BoardError, gen_story.qa_script,
                          board(qa={"lose_step": 1}), "lose", "en")  # step 1 has no losing choice
        def read(name):
            with open(os.path.join(gen_story.SCRIPTS, name), encoding="utf-8") as f:
                return f.read()
        win = read("story_s7_win_zh.tolq")
        self.assertEqual(win.count("wait-object TQUICanvas/GameWinPanel"), 2)
        self.assertIn("tap TQUICanvas/SayPanel/otherBtn", win)  # the back redirect is visited
        self.assertIn("screenshot story_s7_checkpoint.png", win)
        self.assertTrue(win.rstrip().endswith('log "story_s7_win_zh: won"'))
        lose = read("story_s7_lose_en.tolq")
        self.assertIn("tap B", lose)
        self.assertIn("screenshot story_s7_lose_en.png", lose)

    def test_broken_storyboards_are_refused_naming_the_field(self):
        def broken(mutate):
            b = board()
            mutate(b)
            return b
        cases = [
            (lambda b: b["steps"][0]["narration"][0].pop("en"), 's7.steps[1].narration[0]: no "en" text'),
            (lambda b: b["steps"][0]["win"].update({"zh-cn": "TODO"}), "placeholder"),
            (lambda b: b["steps"][1]["hotspots"][1].update({"choice": "right"}), "exactly one"),
            (lambda b: b["steps"][0]["hotspots"].append({"prop": "Z", "choice": "wrong", "lines": [TEXT]}),
             "prop 'Z' is not in props"),
            (lambda b: b["steps"][0]["hotspots"].append({"prop": "C", "choice": "wrong", "lines": [TEXT]}),
             "not shown in step 1"),
            (lambda b: b["steps"][0]["narration"][0].update({"color": "pink"}), "colour 'pink'"),
            (lambda b: b.update({"ambience": "amb_storm"}),
             "s7.ambience: no ambience 'amb_storm' (Audio/ has: amb_night_street, amb_park"),
            (lambda b: b.update({"ambience": "win"}), "no ambience 'win'"),  # a clip, not an ambience
            (lambda b: b["steps"][1]["lose"].update({"en": "……"}), 's7.steps[2].lose: placeholder text in "en"'),
            (lambda b: b.update({"steps": []}), "s7: needs 1 … 9 steps"),
            (lambda b: b.update({"steps": b["steps"] * 5}), "s7: needs 1 … 9 steps"),
            (lambda b: b["props"][1].update({"name": "A"}), "s7.props[1]: a missing or repeated name"),
            (lambda b: b["steps"][1]["hotspots"].append({"prop": "C", "choice": "wrong", "lines": [TEXT]}),
             "s7.steps[2].hotspots[2]: prop 'C' has two hotspots in this step"),
            (lambda b: b["props"][1].pop("collider"), "s7.steps[1].hotspots[1]: prop 'B' has no collider to tap"),
            (lambda b: b["steps"][0]["hotspots"][1].update({"choice": "maybe"}),
             "s7.steps[1].hotspots[1]: choice is right, wrong or mislead"),
            (lambda b: b["steps"][0]["hotspots"][1].update({"then": "again"}), "s7.steps[1].hotspots[1]: then is back or lose"),
            (lambda b: b.update({"answer": []}), "s7: no answer"),
        ]
        for mutate, says in cases:
            with self.subTest(says=says):
                with self.assertRaises(gen_story.BoardError) as e:
                    gen_story.load_board(self.write(broken(mutate)))
                self.assertIn(says, str(e.exception))

    def test_a_storyboard_is_named_after_its_level_within_s1_to_s98(self):
        for file_id, board_id, says in [("s7", "s8", "\"id\" must be the file's name 's7'"),
                                        ("s99", "s99", "level id 's99' is not s1 … s98"),
                                        ("z1", "z1", "level id 'z1' is not s1 … s98")]:
            with self.subTest(file=file_id, id=board_id):
                path = os.path.join(self.tmp, "levels", file_id + ".json")
                with open(path, "w", encoding="utf-8") as f:
                    json.dump(board(id=board_id), f, ensure_ascii=False)
                with self.assertRaises(gen_story.BoardError) as e:
                    gen_story.load_board(path)
                self.assertIn(says, str(e.exception))
        gen_story.load_board(self.write(board(id="s98", title=dict(TEXT))))  # the last one reads

    def test_overlapping_tap_areas_are_refused_and_the_offset_moves_them(self):
        apart = board()
        on_a = copy.deepcopy(apart)
        on_a["props"][1]["position"] = [0.9, 0.9]
        cases = [
            (on_a, "s7: the colliders of 'A' and 'B' overlap in step 1"),
            # C (step 2 only) is pushed onto A by its offset, scaled with the prop.
            (dict(apart, props=[apart["props"][0], apart["props"][1],
                                dict(apart["props"][2], scale=2, collider_offset=[0.9, 0])]),
             "s7: the colliders of 'A' and 'C' overlap in step 2"),
        ]
        for b, says in cases:
            with self.subTest(says=says):
                with self.assertRaises(gen_story.BoardError) as e:
                    gen_story.load_board(self.write(b))
                self.assertIn(says, str(e.exception))
        # An offset that moves a tap area clear of another is what the scene's collider gets.
        moved = board()
        moved["props"][1]["collider_offset"] = [1.5, 0]
        gen_story.generate(self.write(moved), art=False)
        with open(os.path.join(gen_story.RES, "Scenes", "Level_s7.scene.json"), encoding="utf-8") as f:
            objs = {o["name"]: o for o in json.load(f)["objects"]}
        box = next(c for c in objs["B"]["components"] if c["type"] == "BoxCollider2D")
        self.assertEqual(box["offset"], [1.5, 0])
        self.assertNotIn("offset", next(c for c in objs["A"]["components"]
                                        if c["type"] == "BoxCollider2D"))

    def test_the_ambience_loops_from_the_level_start_and_the_scripts_listen_for_it(self):
        gen_story.generate(self.write(board(ambience="amb_rain")), art=False)
        with open(os.path.join(gen_story.RES, "Scenes", "Level_s7.scene.json"), encoding="utf-8") as f:
            objs = {o["name"]: o for o in json.load(f)["objects"]}
        level = next(c for c in objs["Level"]["components"] if c["type"] == "StateMachine")["fsm"]
        begin = next(s for s in level["states"] if s["name"] == level["startState"])
        self.assertEqual(begin["actions"][0],
                         {"type": "EXAudioIDPlay", "audioID": "amb_rain", "isLoop": True})

        def read(name):
            with open(os.path.join(gen_story.SCRIPTS, name), encoding="utf-8") as f:
                return f.read().splitlines()
        win = read("story_s7_win_en.tolq")
        self.assertEqual(win.count("expect-sound amb_rain"), 2)  # in play in each step
        lose = read("story_s7_lose_zh.tolq")
        self.assertEqual(lose[lose.index("tap TQUICanvas/GameLosePanel/Box/HomeBtn"):][-3:],
                         ["wait 5", "expect-silent amb_rain", 'log "story_s7_lose_zh: lost"'])

    def test_every_shipped_level_is_built_from_its_storyboard(self):
        """The committed scene, records and scripts are what the storyboard makes: nobody edited
        an output by hand or forgot to build after changing a storyboard."""
        levels = os.path.join(ROOT, "tools", "gen_story", "levels")
        res = os.path.join(ROOT, "assets", "Resources")

        def load(*parts):
            with open(os.path.join(*parts), encoding="utf-8") as f:
                return json.load(f)
        says = {r["SayID"]: r for r in load(res, "Configs", "SayVoCfg.json")}
        lines = {r["SayID"]: r for r in load(res, "Configs", "SayTextVoCfg.json")}
        chapters = {r["ChapterID"]: r for r in load(res, "Configs", "ChapterVoCfg.json")}
        for name in sorted(os.listdir(levels)):
            with self.subTest(board=name):
                b = gen_story.load_board(os.path.join(levels, name))
                self.assertGreaterEqual(len(b["steps"]), 2)
                blocks, texts, chapter, opens = gen_story.build_records(b)
                hint = "run python3 tools/gen_story/gen_story.py " + b["id"]
                self.assertEqual(chapters.get(b["id"]), chapter, hint)
                for r in blocks:
                    self.assertEqual(says.get(r["SayID"]), r, hint)
                for r in texts:
                    self.assertEqual(lines.get(r["SayID"]), r, hint)
                scene = load(res, "Scenes", "Level_" + b["id"] + ".scene.json")
                self.assertEqual(scene, gen_story.build_scene(b, opens, chapter), hint)
                for outcome in ("win", "lose"):
                    for lang in ("zh", "en"):
                        stem, text = gen_story.qa_script(b, outcome, lang)
                        with open(os.path.join(ROOT, "tests", "e2e", "scripts", stem + ".tolq"),
                                  encoding="utf-8") as f:
                            self.assertEqual(f.read(), text, hint)


    def test_building_every_shipped_storyboard_again_changes_no_committed_file(self):
        """Beyond each level's own records: no record of its ranges left over from an older
        storyboard, its level, answer and tip records, its layout scripts, the project's scenes."""
        levels = os.path.join(ROOT, "tools", "gen_story", "levels")
        with contextlib.redirect_stdout(io.StringIO()):
            for name in sorted(os.listdir(levels)):
                gen_story.generate(os.path.join(levels, name), art=False)
        stale = []
        for name in ("LevelCfg", "ChapterVoCfg", "SayVoCfg", "SayTextVoCfg", "AnswerCfg", "TipCfg"):
            text, _ = self.table(name)
            with open(os.path.join(ROOT, "assets", "Resources", "Configs", name + ".json"),
                      encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(name + ".json")
        for rel in [os.path.join("assets", "project.json")] + [
                os.path.join("assets", "Resources", "Scenes", f) for f in os.listdir(
                    os.path.join(gen_story.RES, "Scenes"))]:
            with open(os.path.join(self.tmp, rel), encoding="utf-8") as a, \
                    open(os.path.join(ROOT, rel), encoding="utf-8") as b:
                if a.read() != b.read():
                    stale.append(rel)
        written = sorted(os.listdir(gen_story.SCRIPTS))
        self.assertEqual(len(written), len(os.listdir(levels)) * 8)
        for f in written:
            with open(os.path.join(gen_story.SCRIPTS, f), encoding="utf-8") as a, \
                    open(os.path.join(ROOT, "tests", "e2e", "scripts", f), encoding="utf-8") as b:
                if a.read() != b.read():
                    stale.append(f)
        self.assertEqual(stale, [], "run python3 tools/gen_story/gen_story.py --no-art")


if __name__ == "__main__":
    unittest.main()
