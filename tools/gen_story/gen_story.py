#!/usr/bin/env python3
"""Builds story levels from their storyboards (tools/gen_story/levels/<id>.json, format in
docs/story.md): the scene, the level's records in the shared tables, its pictures and its four QA
scripts. Each level rewrites only its own records (its id ranges), so levels and other tools'
records stay as they are.

    python3 tools/gen_story/gen_story.py            # every storyboard
    python3 tools/gen_story/gen_story.py s1 s2      # these levels
    python3 tools/gen_story/gen_story.py --no-art s1  # skip the painters (slow) for a quick rebuild
"""
import importlib
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scenes"))
from qakit import with_fit_checks  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "gen_level"))
import znkit  # noqa: E402  (the layout scripts are the ZN levels')
RES = os.path.join(ROOT, "assets", "Resources")
CFG = os.path.join(RES, "Configs")
AUDIO = os.path.join(RES, "Audio")  # the ambiences a storyboard may name: Audio/amb_*
SCRIPTS = os.path.join(ROOT, "tests", "e2e", "scripts")
LANGS = ("zh-cn", "en")
STEP_GLOBAL = "EXGlobalStoryStep"
COLORS = {"black", "white", "red", "green", "yellow", "blue"}
TYPE_SECONDS = 0.06  # WordConfig m_Speed 0.6 / 10: seconds per typed character


class BoardError(Exception):
    pass


def level_number(level_id):
    m = re.fullmatch(r"s(\d+)", level_id)
    if not m or not 1 <= int(m.group(1)) <= 98:
        raise BoardError(f"level id '{level_id}' is not s1 … s98")
    return int(m.group(1))


def block_range(n):
    """Dialogue blocks of level sN: (N+1)*1000 … +999; step k's blocks start at +k*100."""
    return (n + 1) * 1000, (n + 1) * 1000 + 999


def text_range(n):
    """Lines of level sN: (N+1)*10000 … +999; step k's lines start at +k*100."""
    return (n + 1) * 10000, (n + 1) * 10000 + 999


# ---------------------------------------------------------------------------------------------
# Reading and checking a storyboard


def check_text(where, t):
    if not isinstance(t, dict):
        raise BoardError(f"{where}: a text is an object with \"zh-cn\" and \"en\"")
    for lang in LANGS:
        v = t.get(lang)
        if not isinstance(v, str) or not v.strip():
            raise BoardError(f"{where}: no \"{lang}\" text")
        if "TODO" in v or "……" in v or "..." == v.strip():
            raise BoardError(f"{where}: placeholder text in \"{lang}\": {v!r}")
    color = t.get("color", "black")
    if color not in COLORS:
        raise BoardError(f"{where}: colour '{color}' is none of {sorted(COLORS)}")


def ambiences():
    return sorted({os.path.splitext(f)[0] for f in os.listdir(AUDIO)
                   if f.startswith("amb_") and f.endswith((".ogg", ".wav"))})


def check_ambience(where, name):
    if name is None:
        return
    known = ambiences()
    if name not in known:
        raise BoardError(f"{where}.ambience: no ambience '{name}' (Audio/ has: {', '.join(known)})")


def check_lines(where, lines):
    if not isinstance(lines, list) or not lines:
        raise BoardError(f"{where}: needs at least one line")
    for i, line in enumerate(lines):
        check_text(f"{where}[{i}]", line)


def load_board(path):
    with open(path, encoding="utf-8") as f:
        try:
            b = json.load(f)
        except json.JSONDecodeError as e:
            raise BoardError(f"{path}: {e}") from e
    name = os.path.splitext(os.path.basename(path))[0]
    if b.get("id") != name:
        raise BoardError(f"{path}: \"id\" must be the file's name '{name}'")
    level_number(name)
    where = name
    check_text(f"{where}.title", b.get("title"))
    check_ambience(where, b.get("ambience"))
    props = b.get("props", [])
    names = set()
    for i, p in enumerate(props):
        if not p.get("name") or p["name"] in names:
            raise BoardError(f"{where}.props[{i}]: a missing or repeated name")
        names.add(p["name"])
        if "picture" not in p:
            raise BoardError(f"{where}.props[{i}] '{p['name']}': no picture")
    steps = b.get("steps", [])
    if not steps or len(steps) > 9:
        raise BoardError(f"{where}: needs 1 … 9 steps")
    for k, s in enumerate(steps, 1):
        sw = f"{where}.steps[{k}]"
        check_lines(f"{sw}.narration", s.get("narration"))
        check_text(f"{sw}.win", s.get("win"))
        check_text(f"{sw}.lose", s.get("lose"))
        hs = s.get("hotspots", [])
        rights = [h for h in hs if h.get("choice") == "right"]
        if len(rights) != 1:
            raise BoardError(f"{sw}: needs exactly one hotspot with \"choice\": \"right\"")
        seen = set()
        for j, h in enumerate(hs):
            hw = f"{sw}.hotspots[{j}]"
            if h.get("prop") not in names:
                raise BoardError(f"{hw}: prop '{h.get('prop')}' is not in props")
            if h["prop"] in seen:
                raise BoardError(f"{hw}: prop '{h['prop']}' has two hotspots in this step")
            seen.add(h["prop"])
            prop = next(p for p in props if p["name"] == h["prop"])
            if "collider" not in prop:
                raise BoardError(f"{hw}: prop '{h['prop']}' has no collider to tap")
            if "steps" in prop and k not in prop["steps"]:
                raise BoardError(f"{hw}: prop '{h['prop']}' is not shown in step {k}")
            if h.get("choice") not in ("right", "wrong", "mislead"):
                raise BoardError(f"{hw}: choice is right, wrong or mislead")
            check_lines(f"{hw}.lines", h.get("lines"))
            if h["choice"] == "mislead":
                if h.get("then", "back") not in ("back", "lose"):
                    raise BoardError(f"{hw}: then is back or lose")
    check_overlaps(where, props, len(steps))
    if not b.get("answer"):
        raise BoardError(f"{where}: no answer")
    for i, a in enumerate(b["answer"]):
        check_text(f"{where}.answer[{i}]", a)
    check_text(f"{where}.tip", b.get("tip"))
    return b


def collider_box(p):
    sx, sy = (p.get("scale", 1),) * 2 if isinstance(p.get("scale", 1), (int, float)) else p["scale"]
    x, y = p.get("position", [0, 0])[:2]
    ox, oy = p.get("collider_offset", [0, 0])
    x, y = x + ox * sx, y + oy * sy
    hw, hh = p["collider"][0] * abs(sx) / 2, p["collider"][1] * abs(sy) / 2
    return x - hw, y - hh, x + hw, y + hh


def check_overlaps(where, props, steps):
    """Two tappable props shown together must not overlap: a tap there would open either one,
    and on a phone the player could not reach the one underneath."""
    for k in range(1, steps + 1):
        shown = [p for p in props if "collider" in p and k in p.get("steps", [k])]
        for i, a in enumerate(shown):
            for b in shown[i + 1:]:
                ax0, ay0, ax1, ay1 = collider_box(a)
                bx0, by0, bx1, by1 = collider_box(b)
                if ax0 < bx1 and bx0 < ax1 and ay0 < by1 and by0 < ay1:
                    raise BoardError(f"{where}: the colliders of '{a['name']}' and "
                                     f"'{b['name']}' overlap in step {k}: move one or shrink "
                                     f"its collider (collider_offset moves the tap area)")


# ---------------------------------------------------------------------------------------------
# Ids


class Ids:
    """Hands out the level's block and line ids step by step, in storyboard order."""

    def __init__(self, n):
        self.block0 = block_range(n)[0]
        self.text0 = text_range(n)[0]
        self.lines = []  # SayTextVoCfg records

    def line(self, k, seq, t):
        if seq >= 100:
            raise BoardError(f"step {k} has more than 99 lines")
        rid = self.text0 + k * 100 + seq
        rec = {"SayID": rid, "Color": t.get("color", "black"),
               "LangTxt": {lang: t[lang] for lang in LANGS}}
        self.lines.append(rec)
        return rid


def build_records(b):
    """The level's blocks, lines and chapter record; also, per step, what each hotspot opens."""
    n = level_number(b["id"])
    ids = Ids(n)
    blocks = []
    chapter = {"ChapterID": b["id"], "Describe": [], "NextId": [], "WinText": [], "LoseText": [],
               "Order": n}
    opens = []  # per step: {prop: block id}
    for k, s in enumerate(b["steps"], 1):
        seq = [0]

        def lines(ls):
            out = []
            for t in ls:
                seq[0] += 1
                out.append(ids.line(k, seq[0], t))
            return out

        base = ids.block0 + k * 100

        def block(bid, say_type, text_ids, cont, mislead=0):
            blocks.append({"SayID": bid, "SayType": say_type, "ImgPath": "", "point": 1,
                           "sayText": text_ids, "IsAuto": False, "IsContinue": cont,
                           "nextID": 0, "endText": 0, "misleadSayId": mislead})

        block(base + 1, 0, lines(s["narration"]), False)
        chapter["Describe"].append(base + 1)
        step_opens = {}
        for j, h in enumerate(s.get("hotspots", [])):
            bid = base + 10 + 2 * j
            text_ids = lines(h["lines"])
            if h["choice"] == "mislead":
                # The choice itself is never the step's right one, so its redirect plays.
                redirect = bid + 1
                block(redirect, 1, text_ids, h.get("then", "back") == "lose")
                block(bid, 1, text_ids, True, redirect)
            else:
                block(bid, 1, text_ids, True)
            if h["choice"] == "right":
                chapter["NextId"].append(bid)
            step_opens[h["prop"]] = bid
        seq[0] += 1
        chapter["WinText"].append(ids.line(k, seq[0], s["win"]))
        seq[0] += 1
        chapter["LoseText"].append(ids.line(k, seq[0], s["lose"]))
        opens.append(step_opens)
    return blocks, ids.lines, chapter, opens


# ---------------------------------------------------------------------------------------------
# The scene


def sprite(b, picture):
    return picture if "/" in picture else f"Img/Story/{b['id']}#{picture}"


def vec(v, z=0):
    return [v[0], v[1], z] if len(v) == 2 else list(v)


def scale(v):
    if isinstance(v, (int, float)):
        return [v, v, 1]
    return [v[0], v[1], 1]


def step_router(prefix, count, hit, miss):
    """States prefix1 … prefixN comparing the step global with 1 … N: step k goes to hit(k),
    a step outside 1 … N to miss."""
    states = []
    for k in range(1, count + 1):
        states.append({"name": f"{prefix}{k}",
                       "actions": [{"type": "CompareInt", "a": {"var": STEP_GLOBAL}, "b": k,
                                    "equal": "Hit", "less": "Miss", "greater": "Miss"}],
                       "transitions": {"Hit": hit(k),
                                       "Miss": f"{prefix}{k + 1}" if k < count else miss}})
    return states


def level_machine(b):
    steps = len(b["steps"])
    limited = [p for p in b.get("props", []) if "steps" in p]
    # The ambience loops on the level's own sound controller, which stops it when the scene goes.
    ambience = [{"type": "EXAudioIDPlay", "audioID": b["ambience"], "isLoop": True}] \
        if b.get("ambience") else []
    begin = {"name": "Begin", "actions": ambience + [{"type": "ExChacterInit"}],
             "transitions": {"FINISHED": "Route1" if limited else "Play"}}
    states = [begin]
    if limited:
        states += step_router("Route", steps, lambda k: f"Show{k}", "Play")
        for k in range(1, steps + 1):
            states.append({"name": f"Show{k}", "actions": [
                {"type": "SetActive", "target": {"ref": p["name"]}, "active": k in p["steps"]}
                for p in limited], "transitions": {"FINISHED": "Play"}})
    states.append({"name": "Play"})
    return {"comment": "Starts the story: the story manager picks the step and narrates it; "
                       "objects that belong to some steps only are shown for those.",
            "startState": "Begin", "events": ["Hit", "Miss"], "states": states}


def prop_machine(prop, opens):
    """Wait for a tap, then open the block this prop has in the current step (none: nothing)."""
    steps = len(opens)
    states = [{"name": "Wait", "actions": [{"type": "EXClickEvent", "Event": "Tap"}],
               "transitions": {"Tap": "Step1"}}]
    states += step_router("Step", steps,
                          lambda k: f"Talk{k}" if prop in opens[k - 1] else "Idle", "Idle")
    for k in range(1, steps + 1):
        if prop in opens[k - 1]:
            states.append({"name": f"Talk{k}",
                           "actions": [{"type": "ExSay", "SayId": opens[k - 1][prop],
                                        "isCloseCameraMove": False}],
                           "transitions": {"FINISHED": "Wait"}})
    states.append({"name": "Idle", "transitions": {"FINISHED": "Wait"}})
    return {"comment": "A tap opens this object's dialogue of the current story step.",
            "startState": "Wait", "events": ["Tap", "Hit", "Miss"], "states": states}


def build_scene(b, opens, chapter):
    cam = b.get("camera", {})
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographic": True,
                         "orthographicSize": cam.get("size", 7.2),
                         "backgroundColor": cam.get("color", "#141A3C")}]},
        {"name": "Level", "components": [{"type": "LevelScene"},
                                         {"type": "StateMachine", "fsmName": "Story",
                                          "fsm": level_machine(b)}]},
    ]
    bg = b.get("background")
    if bg:
        objects.append({"name": bg.get("name", "Background"),
                        "transform": {"position": vec(bg.get("position", [0, 0])),
                                      "scale": scale(bg.get("scale", 2))},
                        "components": [{"type": "SpriteRenderer",
                                        "sprite": sprite(b, bg["picture"]),
                                        "sortingOrder": -10}]})
    rights = {}
    for k, bid in enumerate(chapter["NextId"]):
        rights[bid] = k
    for p in b.get("props", []):
        comps = [{"type": "SpriteRenderer", "sprite": sprite(b, p["picture"]),
                  "sortingOrder": p.get("order", 0)}]
        if p.get("flip"):
            comps[0]["flipX"] = True
        if p.get("color"):
            comps[0]["color"] = p["color"]
        used = any(p["name"] in o for o in opens)
        if "collider" in p and used:
            collider = {"type": "BoxCollider2D", "size": list(p["collider"])}
            if p.get("collider_offset"):
                collider["offset"] = list(p["collider_offset"])
            comps.append(collider)
            comps.append({"type": "StateMachine", "fsmName": p["name"],
                          "fsm": prop_machine(p["name"], opens)})
        obj = {"name": p["name"],
               "transform": {"position": vec(p.get("position", [0, 0])),
                             "scale": scale(p.get("scale", 1))},
               "components": comps}
        if p.get("rotation"):
            obj["transform"]["rotation"] = p["rotation"]
        # The hint zooms on the object named after the right choice's block.
        children = []
        for k, o in enumerate(opens):
            bid = o.get(p["name"])
            if bid in rights:
                hotspot = next(h for h in b["steps"][k]["hotspots"] if h["prop"] == p["name"])
                children.append({"name": str(bid),
                                 "transform": {"position": vec(hotspot.get("hint", [0, 0]))}})
        if children:
            obj["children"] = children
        objects.append(obj)
    title = b["title"]["en"]
    return {"comment": f"Story level {b['id']}, {title}: made by tools/gen_story/gen_story.py "
                       f"from tools/gen_story/levels/{b['id']}.json; edit the storyboard, "
                       f"not this file.",
            "objects": objects}


# ---------------------------------------------------------------------------------------------
# Shared tables


def natural(v):
    if isinstance(v, int):
        return ("", v)
    m = re.fullmatch(r"([A-Za-z_]*)(\d+)", str(v))
    return (m.group(1), int(m.group(2))) if m else (str(v), -1)


def rewrite_table(name, key, owned, records):
    """Replaces the table's records for which owned(key) holds by records, one record per line.
    Other records keep their places (so parallel changes merge line by line); the new ones go
    where the old ones were, or else before the first record with a greater key (numbers in ids
    compared as numbers)."""
    path = os.path.join(CFG, name + ".json")
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    at = next((i for i, r in enumerate(table) if owned(r[key])), None)
    kept = [r for r in table if not owned(r[key])]
    if at is not None:
        at -= sum(1 for r in table[:at] if owned(r[key]))
    elif records:
        first = natural(records[0][key])
        at = next((i for i, r in enumerate(kept) if natural(r[key]) > first), len(kept))
    else:
        at = len(kept)
    out = kept[:at] + records + kept[at:]
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n")
        f.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in out))
        f.write("\n]\n")


def level_record(b, existing):
    n = level_number(b["id"])
    lv = b.get("level", {})
    old = existing.get(b["id"], {})
    return {"ID": b["id"], "Path": f"Level_{b['id']}", "Order": n, "AnswerID": n,
            "NextID": lv.get("next", old.get("NextID", "")),
            "LockType": lv.get("lock", old.get("LockType", 0)),
            "Img": lv.get("img", old.get("Img", f"level_{n}"))}


def write_tables(b, blocks, lines, chapter):
    n = level_number(b["id"])
    blo, bhi = block_range(n)
    tlo, thi = text_range(n)
    with open(os.path.join(CFG, "LevelCfg.json"), encoding="utf-8") as f:
        existing = {r["ID"]: r for r in json.load(f)}
    rewrite_table("LevelCfg", "ID", lambda i: i == b["id"], [level_record(b, existing)])
    rewrite_table("ChapterVoCfg", "ChapterID", lambda i: i == b["id"], [chapter])
    rewrite_table("SayVoCfg", "SayID", lambda i: blo <= i <= bhi, blocks)
    rewrite_table("SayTextVoCfg", "SayID", lambda i: tlo <= i <= thi, lines)
    answers = []
    for a in b["answer"]:
        answers.append({"LevelID": n, "TipImg": sprite(b, a["picture"]) if a.get("picture") else "",
                        "LangTxt": {lang: a[lang] for lang in LANGS}})
    rewrite_table("AnswerCfg", "LevelID", lambda i: i == n, answers)
    rewrite_table("TipCfg", "LevelID", lambda i: i == n,
                  [{"LevelID": n, "LangTxt": {lang: b["tip"][lang] for lang in LANGS}}])


# ---------------------------------------------------------------------------------------------
# QA scripts


def quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def prefix(s, count=10):
    return "".join(list(s)[:count]).rstrip()


def type_frames(s, count):
    return math.ceil(min(len(s), count) * TYPE_SECONDS * 60) + 12


def qa_script(b, outcome, lang):
    lk = "zh-cn" if lang == "zh" else "en"
    lid = b["id"]
    stem = f"story_{lid}_{outcome}_{lang}"
    steps = b["steps"]
    qa = b.get("qa", {})
    lose_step = qa.get("lose_step", len(steps))
    scene = f"Level_{lid}"
    out = [f"# Story level {lid} {'won' if outcome == 'win' else 'lost'} in "
           f"{'Chinese' if lang == 'zh' else 'English'}: made by tools/gen_story/gen_story.py "
           f"from levels/{lid}.json.",
           f"# tolq-game --scene {scene} --lang {'zh-CN' if lang == 'zh' else 'en-US'} "
           f"--script tests/e2e/scripts/{stem}.tolq",
           f"wait-scene {scene}",
           "# A first run: the guide comes first, over the narration.",
           "wait-object TQUICanvas/GuidePanel 30",
           "tap TQUICanvas/GuidePanel/Box/OkBtn",
           "wait 3"]

    def dialogue(h, then):
        out.append(f"tap {h['prop']}")
        out.append("wait 3")
        out.append("wait-object TQUICanvas/SayPanel 30")
        for t in h["lines"]:
            out.append(f"wait {type_frames(t[lk], 10)}")
            out.append(f"expect-text TQUICanvas/SayPanel/NextBtn/SayText {quote(prefix(t[lk]))}")
            out.append("tap TQUICanvas/SayPanel/NextBtn")
            out.append("wait 3")
        if then == "back":
            # The redirect ends without a verdict: the close area sends the player back.
            out.append("tap TQUICanvas/SayPanel/otherBtn")
            out.append("wait 60")
            out.append("expect-missing TQUICanvas/SayPanel")

    last = len(steps) if outcome == "win" else lose_step
    for k in range(1, last + 1):
        s = steps[k - 1]
        out.append(f"# Step {k}.")
        out.append("wait-object TQUICanvas/StoryPanel 60")
        for t in s["narration"]:
            out.append(f"expect-text TQUICanvas/StoryPanel/Box/storyText {quote(prefix(t[lk], 14))}")
            out.append("tap TQUICanvas/StoryPanel/Box/NextBtn")
            out.append("wait 3")
        out.append("expect-missing TQUICanvas/StoryPanel")
        if b.get("ambience"):
            out.append(f"expect-sound {b['ambience']}")
        if k == 1 and outcome == "win" and lang == "zh":
            out.append("wait 20")
            out.append(f"screenshot story_{lid}_checkpoint.png")
        hs = s["hotspots"]
        losing = outcome == "lose" and k == lose_step
        if losing:
            pick = qa.get("lose_with")
            cands = [h for h in hs if h["choice"] == "wrong" or
                     (h["choice"] == "mislead" and h.get("then", "back") == "lose")]
            h = next((h for h in hs if h["prop"] == pick), None) if pick else (cands or [None])[0]
            if h is None:
                raise BoardError(f"{lid}: step {k} has no losing hotspot for the lose script")
            dialogue(h, "end")
            out.append("wait-object TQUICanvas/GameLosePanel 60")
            out.append(f"expect-text TQUICanvas/GameLosePanel/Box/EndText {quote(s['lose'][lk])}")
            out.append("expect-missing TQUICanvas/SayPanel")
            out.append("wait 30")
            out.append(f"screenshot {stem}.png")
            if b.get("ambience"):
                out.append("# Leaving the level ends its ambience.")
                out.append("tap TQUICanvas/GameLosePanel/Box/HomeBtn")
                out.append("wait-scene Welcome")
                out.append("wait 5")
                out.append(f"expect-silent {b['ambience']}")
            out.append(f'log "{stem}: lost"')
            break
        if outcome == "win":
            for h in hs:
                if h["choice"] == "mislead" and h.get("then", "back") == "back":
                    dialogue(h, "back")
        dialogue(next(h for h in hs if h["choice"] == "right"), "end")
        out.append("wait-object TQUICanvas/GameWinPanel 60")
        out.append(f"expect-text TQUICanvas/GameWinPanel/Box/endText {quote(s['win'][lk])}")
        out.append("wait 30")
        if k < len(steps):
            out.append("# The next button plays the level again from the next step.")
            out.append("tap TQUICanvas/GameWinPanel/Box/NextBtn")
            out.append("wait 30")
        else:
            out.append(f"screenshot {stem}.png")
            out.append(f'log "{stem}: won"')
    return stem, "\n".join(with_fit_checks(out)) + "\n"



def view_script(b, screen):
    """Its layout on one screen: after the first step's narration, every prop a player taps (one
    with a collider; the rest is scenery, a darkness over the room among it) in view and clear
    of the HUD, those of later steps where they will show."""
    lid = b["id"]
    opening = [f"wait-scene Level_{lid}", "wait-object TQUICanvas/GuidePanel 30",
               "tap TQUICanvas/GuidePanel/Box/OkBtn", "wait 3", "wait-object TQUICanvas/StoryPanel 60"]
    for _ in b["steps"][0]["narration"]:
        opening += ["tap TQUICanvas/StoryPanel/Box/NextBtn", "wait 3"]
    opening += ["expect-missing TQUICanvas/StoryPanel"]
    return znkit.view_script(f"story_{lid}", f"Story level {lid}", f"Level_{lid}", screen, opening,
                             [[p["name"] for p in b.get("props", []) if "collider" in p]], SCRIPTS)


# ---------------------------------------------------------------------------------------------


def paint(b):
    sys.path.insert(0, HERE)
    sys.path.insert(0, os.path.join(HERE, "painters"))
    mod = importlib.import_module(b.get("painter", b["id"]))
    import paint as kit
    out = os.path.join(RES, "Img", "Story")
    os.makedirs(out, exist_ok=True)
    kit.pack(os.path.join(out, b["id"]), mod.pictures())


def generate(board_path, art=True):
    b = load_board(board_path)
    blocks, lines, chapter, opens = build_records(b)
    if art:
        paint(b)
    scene = build_scene(b, opens, chapter)
    with open(os.path.join(RES, "Scenes", f"Level_{b['id']}.scene.json"), "w",
              encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")
    write_tables(b, blocks, lines, chapter)
    for outcome in ("win", "lose"):
        for lang in ("zh", "en"):
            stem, text = qa_script(b, outcome, lang)
            with open(os.path.join(SCRIPTS, stem + ".tolq"), "w", encoding="utf-8") as f:
                f.write(text)
    for screen in znkit.SCREENS:
        view_script(b, screen)
    add_to_project(f"Level_{b['id']}")
    print(f"gen_story: {b['id']}: {len(b['steps'])} steps, {len(blocks)} blocks, "
          f"{len(lines)} lines")


def add_to_project(scene):
    """Adds the scene to the project's scene list, written as before: wrapped at 100 columns."""
    path = os.path.join(ROOT, "assets", "project.json")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if scene in json.loads(text).get("scenes", []):
        return
    m = re.search(r'( *)"scenes": \[([^\]]*)\]', text)
    names = json.loads("[" + m.group(2) + "]") + [scene]
    lead = m.group(1) + '"scenes": ['
    rows, row = [], lead
    for i, nm in enumerate(names):
        word = json.dumps(nm) + ("," if i < len(names) - 1 else "]")
        if len(row) + len(word) + 1 > 100 and row.strip() != lead.strip():
            rows.append(row.rstrip())
            row = " " * len(lead)
        row += word + " "
    rows.append(row.rstrip())
    text = text[:m.start()] + "\n".join(rows) + text[m.end():]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    art = "--no-art" not in argv
    ids = [a for a in argv if not a.startswith("--")]
    levels = os.path.join(HERE, "levels")
    if not ids:
        ids = sorted((os.path.splitext(f)[0] for f in os.listdir(levels) if f.endswith(".json")),
                     key=natural)
    try:
        for i in ids:
            generate(os.path.join(levels, i + ".json"), art)
    except (BoardError, OSError) as e:
        print(f"gen_story: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
