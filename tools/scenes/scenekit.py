"""What every generated scene starts from: the tagged main camera and the screen canvas."""


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "orthographic": True, "backgroundColor": "#2B3A55FF"}]}


def canvas(children, extra=()):
    """A canvas laid out on 640 x 1136; extra components go on it too."""
    return {"name": "Canvas", "transform": {"type": "RectTransform"},
            "components": [
                {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "planeDistance": 20,
                 "worldCamera": {"ref": "Main Camera", "component": "Camera"}},
                {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                 "referenceResolution": [640, 1136], "screenMatchMode": "MatchWidthOrHeight",
                 "matchWidthOrHeight": 0},
                # Fits like the director's camera (by width on tall screens, by height on wide
                # ones), so the reference layout always shows whole and UI meets world.
                {"type": "TQCanvasMatch"},
                {"type": "GraphicRaycaster"}] + list(extra),
            "children": children}
