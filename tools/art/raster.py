"""Shared pieces of the picture generators: colours, an anti-aliased signed-distance painter on a
float RGBA canvas, and a dependency-free PNG writer (RGBA, 8 bits)."""
import struct
import zlib


def hexc(v, a=1.0):
    return ((v >> 16 & 255) / 255, (v >> 8 & 255) / 255, (v & 255) / 255, a)


def paint_sdf(px_list, w, h, sdf, bbox, paint, soft=0.0):
    """Blends paint over px_list (w*h lists of [r, g, b, a]) where sdf < 0; paint is a colour or a
    function of (x, y); soft widens the edge into a smooth fall-off of that many pixels."""
    x0, y0, x1, y1 = bbox
    grow = 2 + int(soft)
    x0, y0 = max(0, int(x0) - grow), max(0, int(y0) - grow)
    x1, y1 = min(w, int(x1) + grow + 1), min(h, int(y1) + grow + 1)
    const = paint if isinstance(paint, tuple) else None
    for y in range(y0, y1):
        py = y + 0.5
        for x in range(x0, x1):
            px = x + 0.5
            d = sdf(px, py)
            if soft > 0:
                t = min(1.0, max(0.0, (d + soft) / (2 * soft)))
                cov = 1 - t * t * (3 - 2 * t)
            else:
                cov = min(1.0, max(0.0, 0.5 - d))
            if cov <= 0:
                continue
            c = const or paint(px, py)
            a = c[3] * cov
            dst = px_list[y * w + x]
            oa = a + dst[3] * (1 - a)
            if oa <= 0:
                continue
            for i in range(3):
                dst[i] = (c[i] * a + dst[i] * dst[3] * (1 - a)) / oa
            dst[3] = oa


def png(path, w, h, rows):
    """Writes rows (lists of w*4 bytes values) as an RGBA PNG."""
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))
