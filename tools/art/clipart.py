#!/usr/bin/env python3
"""Builds a sprite atlas from public-domain drawings of Debian's openclipart-svg package.

    clipart.py MANIFEST [--resources DIR]   render, tint and pack MANIFEST's pictures
    clipart.py --find WORD [WORD ...]       list drawings whose path holds every word
    clipart.py --sheet OUT.png WORD ...     a numbered contact sheet of those drawings

Each picture is rendered with rsvg-convert at its size (its empty margins trimmed, so the
drawing fills the size), tinted towards the game's palette (tools/art/palette.py) with an ink
outline, and packed into <atlas>.png + <atlas>.atlas.json under assets/Resources; the sprites are
"<atlas>#<name>". <atlas>.sources.json beside them records where each picture came from. The
manifest format is described in docs/content.md."""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import HUES, INK, PAPER, rgb  # noqa: E402
from raster import png, read_png  # noqa: E402

ROOT = "/usr/share/openclipart/svg"
PACKAGE = "openclipart-svg"
REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAP = 4  # transparent pixels between sprites, so filtering never reaches a neighbour
MAX_RENDER = 4096  # drawings whose content is a speck of a huge page are not blown up beyond it

PICTURE_KEYS = {"svg", "size", "tint", "strength", "outline", "pivot", "flip", "border"}
TOP_KEYS = {"atlas", "pixelsPerUnit", "maxWidth", "style", "pictures"}
STYLE_KEYS = {"tint", "strength", "outline"}


class ManifestError(Exception):
    pass


def fail(where, what):
    raise ManifestError(f"{where}: {what}")


# --- rendering --------------------------------------------------------------------------------

def svg_file(root, rel, where):
    """The drawing's file; a path that leaves the clip-art folder is refused."""
    if not isinstance(rel, str) or not rel.endswith(".svg") or os.path.isabs(rel):
        fail(where, f'"svg" must be a path ending in .svg relative to {root}, not {rel!r}')
    path = os.path.realpath(os.path.join(root, rel))
    if os.path.commonpath([path, os.path.realpath(root)]) != os.path.realpath(root):
        fail(where, f'"svg" {rel!r} lies outside {root}')
    if not os.path.isfile(path):
        fail(where, f'no drawing {rel!r} in {root} (is {PACKAGE} installed?)')
    return path


def rsvg(path, w, h, where):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "p.png")
        r = subprocess.run(["rsvg-convert", "-a", "-w", str(w), "-h", str(h), "-o", out, path],
                           capture_output=True, text=True)
        if r.returncode != 0 or not os.path.isfile(out):
            fail(where, f"rsvg-convert could not render {path}: {r.stderr.strip()}")
        return read_png(out)


def content_box(w, h, px):
    """The smallest box holding every pixel with some opacity, or None when all are clear."""
    x0, y0, x1, y1 = w, h, -1, -1
    for y in range(h):
        row = px[y * w * 4:(y + 1) * w * 4]
        xs = [x for x in range(w) if row[x * 4 + 3] > 8]
        if xs:
            x0, x1 = min(x0, xs[0]), max(x1, xs[-1])
            y0 = min(y0, y)
            y1 = y
    return None if x1 < 0 else (x0, y0, x1 + 1, y1 + 1)


def crop(w, px, box):
    x0, y0, x1, y1 = box
    out = bytearray()
    for y in range(y0, y1):
        out += px[(y * w + x0) * 4:(y * w + x1) * 4]
    return x1 - x0, y1 - y0, out


def render(path, bw, bh, where):
    """Renders the drawing so that its content (not its page) fits bw x bh."""
    w, h, px = rsvg(path, bw, bh, where)
    box = content_box(w, h, px)
    if box is None:
        fail(where, f"{path} renders as an empty picture")
    cw, ch = box[2] - box[0], box[3] - box[1]
    scale = min(bw / cw, bh / ch)
    if scale > 1.02:
        # The page has margins: render larger so the content itself fills the box.
        tw, th = min(MAX_RENDER, round(w * scale)), min(MAX_RENDER, round(h * scale))
        w, h, px = rsvg(path, tw, th, where)
        box = content_box(w, h, px) or (0, 0, w, h)
    cw, ch, px = crop(w, px, box)
    return shrink_to(cw, ch, px, bw, bh)


def shrink_to(w, h, px, bw, bh):
    """Box-filters a picture that still overshoots bw x bh by a pixel or two after trimming."""
    if w <= bw and h <= bh:
        return w, h, px
    s = min(bw / w, bh / h)
    nw, nh = max(1, int(w * s)), max(1, int(h * s))
    out = bytearray(nw * nh * 4)
    for y in range(nh):
        sy = min(h - 1, int((y + 0.5) / s))
        for x in range(nw):
            sx = min(w - 1, int((x + 0.5) / s))
            out[(y * nw + x) * 4:(y * nw + x) * 4 + 4] = px[(sy * w + sx) * 4:(sy * w + sx) * 4 + 4]
    return nw, nh, out


# --- tinting ----------------------------------------------------------------------------------

def luma(c):
    return (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 255


def ramp(mid, l):
    """ink at black, mid at middle grey, paper at white: each drawing keeps its shading but in
    the palette's own darks and lights."""
    ink, paper = rgb(INK), rgb(PAPER)
    if l < 0.5:
        a, b, t = ink, mid, l / 0.5
    else:
        a, b, t = mid, paper, (l - 0.5) / 0.5
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def nearest_hue(c):
    best, bd = None, None
    for v in HUES.values():
        h = rgb(v)
        # Compared without lightness, so a dark red finds brick, not ink.
        lc, lh = luma(c) * 255, luma(h) * 255
        d = sum(((c[i] - lc) - (h[i] - lh)) ** 2 for i in range(3)) * 2 + (lc - lh) ** 2 * 0.25
        if bd is None or d < bd:
            best, bd = h, d
    return best


def tinter(tint, strength, where):
    """A function mapping an (r, g, b) colour to its tinted colour."""
    if tint == "none":
        return None
    if tint == "palette":
        mid_of = nearest_hue
    elif isinstance(tint, str) and tint in HUES:
        mid = rgb(HUES[tint])
        mid_of = lambda c: mid  # noqa: E731
    elif isinstance(tint, str) and re.fullmatch(r"#[0-9A-Fa-f]{6}", tint):
        mid = rgb(int(tint[1:], 16))
        mid_of = lambda c: mid  # noqa: E731
    else:
        fail(where, f'"tint" must be "palette", "none", "#RRGGBB" or one of '
                    f'{", ".join(sorted(HUES))}, not {tint!r}')
    cache = {}

    def apply(c):
        key = (c[0] >> 2, c[1] >> 2, c[2] >> 2)
        if key not in cache:
            r = ramp(mid_of(c), luma(c))
            cache[key] = bytes(max(0, min(255, round(c[i] + (r[i] - c[i]) * strength)))
                               for i in range(3))
        return cache[key]
    return apply


def tint_pixels(w, h, px, fn):
    if fn is None:
        return
    for i in range(0, w * h * 4, 4):
        if px[i + 3]:
            px[i:i + 3] = fn(px[i:i + 3])


def outline(w, h, px, width):
    """Adds an ink outline `width` pixels wide around the drawing (the picture grows by it)."""
    if width <= 0:
        return w, h, px
    r = width
    nw, nh = w + 2 * r, h + 2 * r
    alpha = [0] * (nw * nh)
    for y in range(h):
        for x in range(w):
            alpha[(y + r) * nw + x + r] = px[(y * w + x) * 4 + 3]
    # Dilation by a disc of radius r: for each offset in the disc, the max alpha.
    offsets = [(dx, dy) for dy in range(-r, r + 1) for dx in range(-r, r + 1)
               if dx * dx + dy * dy <= r * r + r]
    grown = [0] * (nw * nh)
    for y in range(nh):
        for x in range(nw):
            m = 0
            for dx, dy in offsets:
                xx, yy = x + dx, y + dy
                if 0 <= xx < nw and 0 <= yy < nh:
                    a = alpha[yy * nw + xx]
                    if a > m:
                        m = a
                        if m == 255:
                            break
            grown[y * nw + x] = m
    ink = rgb(INK)
    out = bytearray(nw * nh * 4)
    for y in range(nh):
        for x in range(nw):
            o = (y * nw + x) * 4
            ia = grown[y * nw + x] / 255
            sx, sy = x - r, y - r
            if 0 <= sx < w and 0 <= sy < h:
                s = (sy * w + sx) * 4
                c, sa = px[s:s + 3], px[s + 3] / 255
            else:
                c, sa = (0, 0, 0), 0.0
            oa = sa + ia * (1 - sa)
            if oa <= 0:
                continue
            for i in range(3):
                out[o + i] = round((c[i] * sa + ink[i] * ia * (1 - sa)) / oa)
            out[o + 3] = round(oa * 255)
    return nw, nh, out


def flip(w, h, px):
    out = bytearray(len(px))
    for y in range(h):
        for x in range(w):
            s, d = (y * w + x) * 4, (y * w + (w - 1 - x)) * 4
            out[d:d + 4] = px[s:s + 4]
    return out


# --- packing ----------------------------------------------------------------------------------

def pack(pics, max_width):
    """Shelf packing, tallest first: returns (width, height, {name: (x, y)})."""
    order = sorted(pics, key=lambda n: (-pics[n][1], n))
    width = max([max_width] + [0])
    widest = max(p[0] for p in pics.values()) + 2 * GAP
    width = max(min(width, sum(p[0] + GAP for p in pics.values()) + GAP), widest)
    places, x, y, shelf = {}, GAP, GAP, 0
    for n in order:
        w, h = pics[n][0], pics[n][1]
        if x + w + GAP > width:
            x, y, shelf = GAP, y + shelf + GAP, 0
        places[n] = (x, y)
        x += w + GAP
        shelf = max(shelf, h)
    return width, y + shelf + GAP, places


def write_atlas(out_base, pics, places, width, height, ppu, extra):
    rows = [bytearray(width * 4) for _ in range(height)]
    sprites = {}
    for n in sorted(pics):
        w, h, px = pics[n]
        x0, y0 = places[n]
        for y in range(h):
            rows[y0 + y][x0 * 4:(x0 + w) * 4] = px[y * w * 4:(y + 1) * w * 4]
        sprites[n] = {"rect": [x0, y0, w, h], **extra.get(n, {})}
    os.makedirs(os.path.dirname(out_base), exist_ok=True)
    png(out_base + ".png", width, height, rows)
    with open(out_base + ".atlas.json", "w") as f:
        json.dump({"pixelsPerUnit": ppu, "sprites": sprites}, f, indent=1, ensure_ascii=False)
        f.write("\n")


# --- the manifest -----------------------------------------------------------------------------

def size_of(v, where):
    if isinstance(v, (int, float)) and not isinstance(v, bool) and 4 <= v <= 2048:
        return int(v), int(v)
    if (isinstance(v, list) and len(v) == 2 and
            all(isinstance(n, (int, float)) and not isinstance(n, bool) and 4 <= n <= 2048
                for n in v)):
        return int(v[0]), int(v[1])
    fail(where, f'"size" must be a number or [width, height] of 4..2048 pixels, not {v!r}')


def svg_meta(path):
    """The drawing's title and author, from its embedded RDF record where it has one."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    titles = re.findall(r"<dc:title>\s*([^<]*?)\s*</dc:title>", text)
    creator = re.search(r"<dc:creator>.*?<dc:title>\s*([^<]*?)\s*</dc:title>", text, re.S)
    meta = {}
    if titles and titles[0]:
        meta["title"] = titles[0]
    if creator and creator.group(1):
        meta["creator"] = creator.group(1)
    return meta


def package_version():
    r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", PACKAGE], capture_output=True,
                       text=True)
    return r.stdout.strip() if r.returncode == 0 else "unknown"


def build(manifest_path, resources, root=ROOT, log=print):
    where = manifest_path
    try:
        with open(manifest_path, encoding="utf-8") as f:
            m = json.load(f)
    except (OSError, ValueError) as e:
        fail(where, f"cannot read the manifest: {e}")
    if not isinstance(m, dict):
        fail(where, "a manifest is a JSON object")
    for k in m:
        if k not in TOP_KEYS:
            fail(where, f"unknown member {k!r} (known: {', '.join(sorted(TOP_KEYS))})")
    atlas = m.get("atlas")
    if (not isinstance(atlas, str) or not re.fullmatch(r"[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*", atlas)):
        fail(where, '"atlas" must be a resource path like "Img/Clipart/street"')
    ppu = m.get("pixelsPerUnit", 100)
    max_width = m.get("maxWidth", 1024)
    if not isinstance(max_width, int) or not 64 <= max_width <= 4096:
        fail(where, '"maxWidth" must be a whole number of pixels, 64..4096')
    style = m.get("style", {})
    if not isinstance(style, dict) or any(k not in STYLE_KEYS for k in style):
        fail(where, f'"style" is an object of {", ".join(sorted(STYLE_KEYS))}')
    pictures = m.get("pictures")
    if not isinstance(pictures, dict) or not pictures:
        fail(where, '"pictures" must be an object of name -> {"svg": ..., "size": ...}')

    rendered, extra, sources = {}, {}, []
    for name, p in pictures.items():
        at = f"{where}: picture {name!r}"
        if not re.fullmatch(r"[A-Za-z0-9_]+", name):
            fail(at, "a picture name is letters, digits and _")
        if not isinstance(p, dict):
            fail(at, 'must be an object {"svg": ..., "size": ...}')
        for k in p:
            if k not in PICTURE_KEYS:
                fail(at, f"unknown member {k!r} (known: {', '.join(sorted(PICTURE_KEYS))})")
        path = svg_file(root, p.get("svg"), at)
        bw, bh = size_of(p.get("size"), at)
        tint = p.get("tint", style.get("tint", "palette"))
        strength = p.get("strength", style.get("strength", 0.7))
        width = p.get("outline", style.get("outline", 2))
        if not isinstance(strength, (int, float)) or not 0 <= strength <= 1:
            fail(at, '"strength" must be a number 0..1')
        if not isinstance(width, int) or not 0 <= width <= 8:
            fail(at, '"outline" must be a whole number of pixels 0..8')
        # The outline is part of the size asked for.
        w, h, px = render(path, max(4, bw - 2 * width), max(4, bh - 2 * width), at)
        tint_pixels(w, h, px, tinter(tint, strength, at))
        if p.get("flip", False):
            px = flip(w, h, px)
        w, h, px = outline(w, h, px, width)
        rendered[name] = (w, h, px)
        e = {}
        if "pivot" in p:
            pv = p["pivot"]
            if not (isinstance(pv, list) and len(pv) == 2 and
                    all(isinstance(v, (int, float)) for v in pv)):
                fail(at, '"pivot" must be [x, y] fractions')
            e["pivot"] = pv
        if "border" in p:
            e["border"] = p["border"]
        extra[name] = e
        sources.append({"sprite": f"{atlas}#{name}", "package": PACKAGE,
                        "file": os.path.join(root, p["svg"]), **svg_meta(path),
                        "size": [w, h], "tint": tint})
        log(f"clipart: {name} <- {p['svg']} ({w}x{h})")

    width, height, places = pack(rendered, max_width)
    if height > 2048:
        fail(where, f"the atlas would be {width}x{height}: more than 2048 pixels high; "
                    "split the manifest or make pictures smaller")
    base = os.path.join(resources, atlas)
    write_atlas(base, rendered, places, width, height, ppu, extra)
    version = package_version()
    with open(base + ".sources.json", "w") as f:
        json.dump({"generator": "tools/art/clipart.py", "manifest": os.path.relpath(
            os.path.abspath(manifest_path), REPO), "packageVersion": version,
            "license": "public domain (see /usr/share/doc/openclipart-svg/copyright)",
            "pictures": sources}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    log(f"clipart: wrote {base}.png ({width}x{height}), .atlas.json and .sources.json")
    return base


# --- finding drawings -------------------------------------------------------------------------

def find(words, root=ROOT):
    words = [w.lower() for w in words]
    hits = []
    for d, _, files in os.walk(root):
        for f in files:
            rel = os.path.relpath(os.path.join(d, f), root)
            if f.endswith(".svg") and all(w in rel.lower() for w in words):
                hits.append(rel)
    return sorted(hits)


def sheet(out, rels, root=ROOT, cell=128):
    """A grid of the drawings, untinted, in the order printed, for picking by eye."""
    cols = 8
    rows_n = (len(rels) + cols - 1) // cols
    W, H = cols * (cell + GAP) + GAP, rows_n * (cell + GAP) + GAP
    rows = [bytearray([236, 228, 214, 255] * W) for _ in range(H)]
    for i, rel in enumerate(rels):
        try:
            w, h, px = render(os.path.join(root, rel), cell, cell, rel)
        except ManifestError as e:
            print(f"  {e}", file=sys.stderr)
            continue
        x0 = GAP + (i % cols) * (cell + GAP) + (cell - w) // 2
        y0 = GAP + (i // cols) * (cell + GAP) + (cell - h) // 2
        for y in range(h):
            for x in range(w):
                s = (y * w + x) * 4
                a = px[s + 3] / 255
                d = rows[y0 + y]
                for c in range(3):
                    d[(x0 + x) * 4 + c] = round(px[s + c] * a + d[(x0 + x) * 4 + c] * (1 - a))
    png(out, W, H, rows)


def main(argv):
    if len(argv) >= 2 and argv[0] == "--find":
        for rel in find(argv[1:]):
            print(rel)
        return 0
    if len(argv) >= 3 and argv[0] == "--sheet":
        rels = find(argv[2:])[:64]
        for i, rel in enumerate(rels):
            print(f"{i:2d} {rel}")
        sheet(argv[1], rels)
        return 0
    if not argv or argv[0].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    resources = os.path.join(REPO, "assets", "Resources")
    if len(argv) == 3 and argv[1] == "--resources":
        resources = argv[2]
    try:
        build(argv[0], resources)
    except ManifestError as e:
        print(f"clipart: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
