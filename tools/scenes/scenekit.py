"""What every generated scene starts from: the tagged main camera and the screen canvas."""


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "orthographic": True, "backgroundColor": "#2B3A55FF"}]}


def canvas(children, extra=()):
    """A canvas scaled from 640 x 1136 by the screen's width; extra components go on it too."""
    return {"name": "Canvas", "transform": {"type": "RectTransform"},
            "components": [
                {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "planeDistance": 20,
                 "worldCamera": {"ref": "Main Camera", "component": "Camera"}},
                {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                 "referenceResolution": [640, 1136], "screenMatchMode": "MatchWidthOrHeight",
                 "matchWidthOrHeight": 0},
                {"type": "GraphicRaycaster"}] + list(extra),
            "children": children}
