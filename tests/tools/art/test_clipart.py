"""The clip-art atlas tool: drawings fill their size, take the palette's look, pack into a valid
atlas with their sources recorded, and a bad manifest names itself and the picture."""
import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "art"))
import clipart  # noqa: E402
from palette import INK, rgb  # noqa: E402
from raster import read_png  # noqa: E402

# A red disc in the middle of a wide page: most of the page is margin.
DISC = ('<svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">'
        '<circle cx="200" cy="100" r="20" fill="#ff0000"/></svg>')
BAR = ('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">'
       '<rect x="0" y="0" width="100" height="50" fill="#808080"/></svg>')


class ClipartTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, "svg")
        os.makedirs(os.path.join(self.root, "shapes"))
        for name, text in (("disc", DISC), ("bar", BAR)):
            with open(os.path.join(self.root, "shapes", name + ".svg"), "w") as f:
                f.write(text)
        self.res = os.path.join(self.tmp.name, "Resources")

    def tearDown(self):
        self.tmp.cleanup()

    def build(self, pictures, **top):
        path = os.path.join(self.tmp.name, "m.json")
        with open(path, "w") as f:
            json.dump({"atlas": "Img/Test/set", "pictures": pictures, **top}, f)
        return clipart.build(path, self.res, root=self.root, log=lambda *_: None), path

    def test_atlas_sprites_fill_their_size_and_record_their_source(self):
        base, _ = self.build({
            "disc": {"svg": "shapes/disc.svg", "size": 100, "pivot": [0.5, 0]},
            "bar": {"svg": "shapes/bar.svg", "size": [60, 60], "tint": "none", "outline": 0}})
        w, h, px = read_png(base + ".png")
        with open(base + ".atlas.json") as f:
            atlas = json.load(f)
        disc, bar = atlas["sprites"]["disc"], atlas["sprites"]["bar"]
        # The disc's page margins are trimmed: the disc itself (outline included) fills 100 px.
        self.assertGreaterEqual(min(disc["rect"][2:]), 96)
        self.assertLessEqual(max(disc["rect"][2:]), 100)
        self.assertEqual(disc["pivot"], [0.5, 0])
        # Aspect ratio kept inside the box.
        self.assertEqual(bar["rect"][2:], [60, 30])
        rects = [s["rect"] for s in atlas["sprites"].values()]
        for x, y, rw, rh in rects:
            self.assertTrue(x >= 0 and y >= 0 and x + rw <= w and y + rh <= h)
        a, b = rects
        self.assertTrue(a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or
                        a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1], "sprites overlap")
        with open(base + ".sources.json") as f:
            sources = json.load(f)
        files = {p["sprite"]: p["file"] for p in sources["pictures"]}
        self.assertEqual(files["Img/Test/set#disc"], os.path.join(self.root, "shapes/disc.svg"))
        self.assertEqual(sources["pictures"][0]["package"], "openclipart-svg")
        # The same manifest writes the same files, so regenerating changes nothing in git.
        before = [open(base + ext, "rb").read() for ext in (".png", ".atlas.json")]
        self.build({
            "disc": {"svg": "shapes/disc.svg", "size": 100, "pivot": [0.5, 0]},
            "bar": {"svg": "shapes/bar.svg", "size": [60, 60], "tint": "none", "outline": 0}})
        self.assertEqual(before, [open(base + ext, "rb").read() for ext in (".png", ".atlas.json")])

    def test_tint_pulls_colours_to_the_palette_and_outlines_in_ink(self):
        base, _ = self.build({
            "plain": {"svg": "shapes/bar.svg", "size": 40, "tint": "none", "outline": 0},
            "leaf": {"svg": "shapes/bar.svg", "size": 40, "tint": "leaf", "strength": 1,
                     "outline": 0},
            "lined": {"svg": "shapes/disc.svg", "size": 40, "tint": "palette", "outline": 3}})
        w, _, px = read_png(base + ".png")
        with open(base + ".atlas.json") as f:
            sprites = json.load(f)["sprites"]

        def at(name, fx, fy):
            x, y, rw, rh = sprites[name]["rect"]
            i = ((y + int(rh * fy)) * w + x + int(rw * fx)) * 4
            return tuple(px[i:i + 4])
        self.assertEqual(at("plain", 0.5, 0.5)[:3], (128, 128, 128))
        # Middle grey at full strength is the hue itself.
        leaf = at("leaf", 0.5, 0.5)
        self.assertTrue(all(abs(leaf[i] - rgb(0x56A85A)[i]) <= 3 for i in range(3)), leaf)
        # Pure red lands on one of the palette's reds, and the rim is ink.
        red = at("lined", 0.5, 0.5)
        self.assertGreater(red[0], red[1] + 60)
        self.assertNotEqual(red[:3], (255, 0, 0))
        rim = at("lined", 0.5, 0.05)
        self.assertEqual(rim[3], 255)
        self.assertTrue(all(abs(rim[i] - rgb(INK)[i]) <= 8 for i in range(3)), rim)

    def test_bad_manifests_name_the_file_the_picture_and_the_fault(self):
        cases = [
            ({"p": {"svg": "../outside.svg", "size": 40}}, "outside"),
            ({"p": {"svg": "/etc/x.svg", "size": 40}}, "relative"),
            ({"p": {"svg": "shapes/none.svg", "size": 40}}, "no drawing"),
            ({"p": {"svg": "shapes/bar.svg", "size": 1}}, '"size"'),
            ({"p": {"svg": "shapes/bar.svg", "size": 40, "colour": "red"}}, "unknown member"),
            ({"p": {"svg": "shapes/bar.svg", "size": 40, "tint": "mauve"}}, '"tint"'),
            ({"p": {"svg": "shapes/bar.svg", "size": [40, 4096]}}, "4..2048 pixels"),
            ({"p": {"svg": "shapes/bar.svg", "size": 40, "strength": 1.5}}, '"strength" must be a number 0..1'),
            ({"p": {"svg": "shapes/bar.svg", "size": 40, "outline": 9}}, '"outline" must be a whole number'),
            ({"p": {"svg": "shapes/blank.svg", "size": 40}}, "renders as an empty picture"),
        ]
        with open(os.path.join(self.root, "shapes", "blank.svg"), "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"></svg>')
        for pictures, words in cases:
            with self.subTest(words=words):
                with self.assertRaises(clipart.ManifestError) as e:
                    self.build(pictures)
                self.assertIn("m.json: picture 'p'", str(e.exception))
                self.assertIn(words, str(e.exception))
        # A picture's name becomes its sprite's name after the '#'.
        with self.assertRaises(clipart.ManifestError) as e:
            self.build({"a-b": {"svg": "shapes/bar.svg", "size": 40}})
        self.assertIn("picture 'a-b'", str(e.exception))
        self.assertIn("a picture name is letters, digits and _", str(e.exception))
        self.assertFalse(os.path.exists(os.path.join(self.res, "Img/Test/set.png")))


if __name__ == "__main__":
    unittest.main()
