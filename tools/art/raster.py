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


def read_png(path):
    """Reads an 8-bit non-interlaced PNG (RGBA, RGB, grey or grey+alpha, as rsvg-convert writes
    them) into (w, h, pixels), pixels a bytearray of w*h*4 RGBA values."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, w = 8, [], 0
    while pos < len(data):
        n, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if tag == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace or ctype not in (0, 2, 4, 6):
                raise ValueError(f"{path}: only 8-bit non-interlaced grey/RGB(A) PNGs are read")
        elif tag == b"IDAT":
            idat.append(body)
        elif tag == b"IEND":
            break
    if not w:
        raise ValueError(f"{path}: no IHDR chunk")
    bpp = {0: 1, 2: 3, 4: 2, 6: 4}[ctype]
    raw = zlib.decompress(b"".join(idat))
    stride = w * bpp
    out = bytearray(stride * h)
    prev = bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if ft == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 255
        elif ft == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ft == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ft == 4:
            for i in range(stride):
                a = line[i - bpp] if i >= bpp else 0
                b = prev[i]
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        elif ft != 0:
            raise ValueError(f"{path}: unknown PNG filter {ft} in row {y}")
        out[y * stride:(y + 1) * stride] = line
        prev = line
    if bpp == 4:
        return w, h, out
    rgba = bytearray(w * h * 4)
    for i in range(w * h):
        px = out[i * bpp:(i + 1) * bpp]
        if bpp == 3:
            rgba[i * 4:i * 4 + 4] = bytes((px[0], px[1], px[2], 255))
        elif bpp == 2:
            rgba[i * 4:i * 4 + 4] = bytes((px[0], px[0], px[0], px[1]))
        else:
            rgba[i * 4:i * 4 + 4] = bytes((px[0], px[0], px[0], 255))
    return w, h, rgba
