"""Building blocks of the ZN level generator: scene objects with their state machines (things to
pick up, drop targets, hazards, people to talk to), the stage transition, and the merge of a
generator's own records into the shared tables (its ids replaced, every other record kept as it
stands, one record per line).
"""
import json
import os
import re

RES = os.path.join("assets", "Resources")
STAGE = 8.55  # stage interval: one room per stage, side by side


def ref(path):
    return {"ref": path}


def machine(name, comment, states, start, events=()):
    fsm = {"comment": comment, "startState": start, "states": states}
    if events:
        fsm["events"] = list(events)
    return {"type": "StateMachine", "fsmName": name, "fsm": fsm}


class Scene:
    """One level scene: its atlas, stages, objects and the pictures' sizes (for colliders)."""

    def __init__(self, level_id, atlas, sizes, stages=1, story=False, background="#2A1E17FF",
                 ambience=None):
        self.id, self.atlas, self.sizes = level_id, atlas, sizes
        self.stages, self.story, self.background = stages, story, background
        self.ambience = ambience
        self.objects = []

    def sprite(self, name, pic, pos, order=0, scale=1.0, collider=True, active=True, components=(),
               children=(), box=None):
        w, h = self.sizes[pic]
        o = {"name": name, "transform": {"position": [pos[0], pos[1], 0], "scale": [scale, scale, 1]},
             "components": [{"type": "SpriteRenderer", "sprite": f"{self.atlas}#{pic}", "sortingOrder": order}]}
        if collider:
            o["components"].append({"type": "BoxCollider2D", "size": list(box or (w / 100 * 0.9, h / 100 * 0.9))})
        o["components"].extend(components)
        if children:
            o["children"] = list(children)
        if not active:
            o["active"] = False
        self.objects.append(o)
        return o

    def hotspot(self, name, pos, size, components=(), children=()):
        """A place in the painted background that takes taps."""
        o = {"name": name, "transform": {"position": [pos[0], pos[1], 0]},
             "components": [{"type": "BoxCollider2D", "size": list(size)}] + list(components)}
        if children:
            o["children"] = list(children)
        self.objects.append(o)
        return o

    def document(self, comment):
        cam = {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
               "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 5,
                               "backgroundColor": self.background}, {"type": "TQ2DRaycaster"}]}
        comps = [{"type": "EXItemAtlases", "m_Atlases": [self.atlas]}]
        if self.stages > 1:
            comps.append({"type": "EXStageTransitionFsm"})
        comps.append({"type": "LevelScene", "m_TotalStage": self.stages, "m_CurStage": 1})
        if self.stages > 1:
            comps.append(stage_transition())
        if self.story:
            comps.append(machine("Story", "The story manager narrates the level's step.", [
                {"name": "Begin", "actions": [{"type": "ExChacterInit"}], "transitions": {"FINISHED": "Play"}},
                {"name": "Play"}], "Begin"))
        if self.ambience:
            comps.append(ambience_machine(self.ambience))
        level = {"name": "Level", "components": comps}
        return {"comment": comment, "objects": [cam, level] + self.objects}


def ambiences():
    """The looped background sounds a level may name: the Audio/amb_* clips."""
    folder = os.path.join(RES, "Audio")
    return sorted({os.path.splitext(f)[0] for f in os.listdir(folder)
                   if f.startswith("amb_") and f.endswith((".ogg", ".wav"))})


def ambience_machine(name):
    """Loops the level's ambience on the level's own sound controller, which stops it when the
    scene goes. A name that is no ambience is refused here, before anything is written."""
    if name not in ambiences():
        raise ValueError(f"no ambience '{name}' (Audio/ has: {', '.join(ambiences())})")
    return machine("Ambience", "The level's background sound, under the music while it lasts.", [
        {"name": "Play", "actions": [{"type": "EXAudioIDPlay", "audioID": name, "isLoop": True}]}], "Play")


def stage_transition():
    return machine("StageTransition", "The move between the rooms: buttons away, a whoosh, the view jumps.", [
        {"name": "Idle"},
        {"name": "StartStageTransform", "actions": [{"type": "EXCameraVisbleStageBox", "Visble": False},
                                                    {"type": "Wait", "time": 0.2}],
         "transitions": {"FINISHED": "Middle"}},
        {"name": "Middle", "actions": [{"type": "CallMethod", "method": "TransformMiddle"},
                                       {"type": "EXAudioIDPlay", "audioID": "whoosh"},
                                       {"type": "Wait", "time": 0.2}],
         "transitions": {"FINISHED": "End"}},
        {"name": "End", "actions": [{"type": "EXCameraVisbleStageBox", "Visble": True},
                                    {"type": "CallMethod", "method": "TransformEnd"}],
         "transitions": {"FINISHED": "Idle"}}], "Idle")


def switch(show=(), hide=()):
    return ([{"type": "SetActive", "target": ref(n), "active": True} for n in show] +
            [{"type": "SetActive", "target": ref(n), "active": False} for n in hide])


def pickup(item_id):
    return machine("PickUp", "Tapped: into the bag, and gone from the scene.", [
        {"name": "Wait", "actions": [{"type": "EXPickUpItem", "ItemID": item_id, "PickUpEvent": "Taken"}],
         "transitions": {"Taken": "Taken"}},
        {"name": "Taken", "actions": [{"type": "EXAudioIDPlay", "audioID": "pickup"}, {"type": "EXDestroySelf"}]}],
        "Wait", ["Taken"])


def win_action(text):
    """The win, with the win panel's line (a SayTextVoCfg id) when there is one."""
    return {"type": "EXGameWin", "endText": text} if text else {"type": "EXGameWin"}


def target(comment, show=(), hide=(), win=False, sound="right", text=0):
    """Takes the item meant for it; then shows and hides objects, and wins when told to (a target
    that wins stays: its machine must live on to the win; see also won_when_shown), the win panel
    showing the line text."""
    done = {"name": "Done", "actions": switch(show, hide) + [{"type": "EXAudioIDPlay", "audioID": sound}]}
    states = [{"name": "Wait", "actions": [{"type": "EXItemDrop", "isDeleteItem": True, "Event": "Used"}],
               "transitions": {"Used": "Done"}}, done]
    if win:
        done["actions"].append({"type": "Wait", "time": 0.9})
        done["transitions"] = {"FINISHED": "Won"}
        states.append({"name": "Won", "actions": [win_action(text)]})
    return machine("Target", comment, states, "Wait", ["Used"])


def won_when_shown(comment, text=0):
    """On the picture a target switches on in its own place: a moment to see it, then the win
    (the win panel showing the line text)."""
    return machine("Win", comment, [
        {"name": "Shown", "actions": [{"type": "Wait", "time": 0.9}], "transitions": {"FINISHED": "Won"}},
        {"name": "Won", "actions": [win_action(text)]}], "Shown")


def tap(comment, show=(), hide=(), sound="ding"):
    return machine("Tap", comment, [
        {"name": "Wait", "actions": [{"type": "EXClickEvent", "Event": "Tap"}], "transitions": {"Tap": "Done"}},
        {"name": "Done", "actions": switch(show, hide) + [{"type": "EXAudioIDPlay", "audioID": sound}]}],
        "Wait", ["Tap"])


def hazard(comment, show=()):
    return machine("Hazard", comment, [
        {"name": "Wait", "actions": [{"type": "EXClickEvent", "Event": "Tap"}], "transitions": {"Tap": "Oops"}},
        {"name": "Oops", "actions": [{"type": "EXTouchBan", "IsGlobal": False, "Ban": True},
                                     {"type": "EXAudioIDPlay", "audioID": "wrong"}] + switch(show) +
         [{"type": "Wait", "time": 0.7}], "transitions": {"FINISHED": "Lost"}},
        {"name": "Lost", "actions": [{"type": "EXGameLose"}]}], "Wait", ["Tap"])


def talk(say_id, comment):
    return machine("Talk", comment, [
        {"name": "Wait", "actions": [{"type": "EXClickEvent", "Event": "Tap"}], "transitions": {"Tap": "Talk"}},
        {"name": "Talk", "actions": [{"type": "ExSay", "SayId": say_id, "isCloseCameraMove": False}],
         "transitions": {"FINISHED": "Wait"}}], "Wait", ["Tap"])


def anchor(name, dy=0.4):
    """An empty child the answer's close-up aims at."""
    return {"name": name, "transform": {"position": [0, dy, 0]}}


# ---- QA scripts ----
SCRIPTS = os.path.join("tests", "e2e", "scripts")

# The screens a level is laid out for: the golden screens' phone, notch phone and tablet, and a
# tall phone with a deeper notch and a home bar (name, size, insets left,top,right,bottom).
SCREENS = [("phone", "720x1280", None), ("notch", "1080x2400", "0,120,0,60"),
           ("tablet", "768x1024", None), ("tall", "1170x2532", "0,141,0,102")]


def write_script(stem, lines, folder=SCRIPTS):
    path = os.path.join(folder, stem + ".tolq")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return path


def view_script(prefix, title, scene, screen, opening, by_stage, folder=SCRIPTS):
    """<prefix>_view_<screen>: on that screen, once the level is in play (after the opening
    lines), every thing of each stage (by_stage: names, the first stage's first) wholly on the
    screen and under no HUD control, a hidden one where it will show. So what a player must see
    or tap is never behind the top bar, the stage buttons or the bag row."""
    label, size, insets = screen
    stem = f"{prefix}_view_{label}"
    args = f"--scene {scene} --lang zh-CN --screen {size}" + (f" --safe-area {insets}" if insets else "")
    out = [f"# {title} on a {size} screen{' (insets ' + insets + ')' if insets else ''}: each of its things",
           "# wholly in view and clear of the HUD, stage by stage. Written by the level's generator;",
           f"# tolq-game {args} --script {SCRIPTS}/{stem}.tolq"]
    out += opening
    for i, names in enumerate(by_stage):
        if i:
            out += ["tap TQUICanvas/GameUI/SafeArea/StageBtnBox/NextStageBtn", "wait 40"]
        out += [f"expect-in-view {n}" for n in names]
    out += [f'log "{stem}: in view"']
    return write_script(stem, out, folder)


# ---- shared tables ----
def _natural(v):
    if isinstance(v, (int, float)):
        return (0, "", v, "")
    m = re.fullmatch(r"([^\d]*)(\d+)(.*)", str(v))
    return (1, m.group(1), int(m.group(2)), m.group(3)) if m else (1, str(v), -1, "")


def merge_table(name, key, mine, owned, ordered=True):
    """Rewrites Configs/<name>.json with mine (sorted by key unless ordered is false) in place of the records owned(key)
    claims, where the first of them stood (at the end when there was none); every other record
    stays as it stands and where it stands, since table order means something to the game (the
    first levels of the level table are the ones a fresh save opens). One record per line."""
    path = os.path.join(RES, "Configs", name + ".json")
    with open(path, encoding="utf-8") as f:
        records = json.load(f)
    at = next((i for i, r in enumerate(records) if owned(r[key])), None)
    kept = [r for r in records if not owned(r[key])]
    if at is None:
        at = len(kept)
    else:
        at = sum(1 for r in records[:at] if not owned(r[key]))
    mine = sorted(mine, key=lambda r: _natural(r[key])) if ordered else list(mine)
    out = kept[:at] + mine + kept[at:]
    with open(path, "w", encoding="utf-8") as f:
        f.write("[\n  " + ",\n  ".join(json.dumps(r, ensure_ascii=False) for r in out) + "\n]\n")
    return path


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
