#!/usr/bin/env python3
"""The web build in a real browser: headless Chromium with software WebGL 2 plays the first-run
QA script in the page, its screenshot is compared with the desktop's golden picture, and the save
the page wrote must survive a reload (a second visit starts at the welcome screen).

  browser_test.py --bundle build/web/web [--bless --game build/release/app/tolq-game]

The page is served on 127.0.0.1 only. Tolerance, as for the desktop's own golden pictures: the
browser rasterises with SwiftShader and the desktop with Mesa, so a pixel may differ by a few
levels; at most 1 pixel in 500 may differ by more than 8 levels in a channel, and the mean
difference must stay under 1 level (measured: no pixel over 4 levels, mean 0.08). --bless remakes
the golden from the desktop game playing the same script.
"""
import argparse
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
GOLDEN = os.path.join(HERE, "golden", "first_run.png")
SIZE = (720, 1280)
LANG = "zh-CN"
TIMEOUT = 300
MAX_OFF_SHARE = 1 / 500
OFF_LEVELS = 8
MAX_MEAN = 1.0


def read_png(path):
    """RGBA rows of an 8-bit, non-interlaced PNG (RGB or RGBA), as (width, height, bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at, idat, w, h, kind = 8, b"", 0, 0, 0
    while at < len(data):
        n, tag = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if tag == b"IHDR":
            w, h, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, non-interlaced PNGs are read")
        elif tag == b"IDAT":
            idat += body
        at += 12 + n
    bpp = 4 if kind == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    out = bytearray(w * h * 4)
    prev = bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(w):
            o = (y * w + x) * 4
            out[o:o + 3] = line[x * bpp:x * bpp + 3]
            out[o + 3] = line[x * bpp + 3] if bpp == 4 else 255
        prev = line
    return w, h, bytes(out)


def compare(actual, golden):
    """None when alike within the tolerance, else what differs."""
    aw, ah, a = read_png(actual)
    gw, gh, g = read_png(golden)
    if (aw, ah) != (gw, gh):
        return f"the page's picture is {aw}x{ah}, the golden {gw}x{gh}"
    off = total = 0
    for i in range(0, len(a), 4):
        d = max(abs(a[i] - g[i]), abs(a[i + 1] - g[i + 1]), abs(a[i + 2] - g[i + 2]))
        total += d
        off += d > OFF_LEVELS
    pixels = aw * ah
    mean = total / pixels
    if off > pixels * MAX_OFF_SHARE or mean > MAX_MEAN:
        return (f"{off} of {pixels} pixels differ by more than {OFF_LEVELS} levels "
                f"(at most {int(pixels * MAX_OFF_SHARE)}), mean difference {mean:.2f} "
                f"(at most {MAX_MEAN})")
    return None


class Server:
    def __init__(self, bundle, results):
        self.results = results
        port_file = os.path.join(results, ".port")
        env = dict(os.environ, TOLQ_WEB_QUIET="1")
        self.proc = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools", "web", "serve.py"), "--root", bundle,
             "--port", "0", "--results", results, "--port-file", port_file],
            env=env, stdout=subprocess.DEVNULL)
        deadline = time.time() + 20
        while not os.path.exists(port_file):
            if time.time() > deadline or self.proc.poll() is not None:
                raise RuntimeError("the web server did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.read())

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


def visit(server, profile, query, log_path):
    """Opens the page in headless Chromium until it reports its exit code; returns it."""
    exit_file = os.path.join(server.results, "exit.json")
    if os.path.exists(exit_file):
        os.remove(exit_file)
    url = f"http://127.0.0.1:{server.port}/index.html?{query}&results=1"
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    with open(log_path, "wb") as log:
        proc = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--enable-logging=stderr", "--no-first-run",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             f"--user-data-dir={profile}", f"--window-size={SIZE[0]},{SIZE[1]}", url],
            stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            deadline = time.time() + TIMEOUT
            while not os.path.exists(exit_file):
                if time.time() > deadline:
                    return None
                if proc.poll() is not None:
                    return None
                time.sleep(0.2)
            time.sleep(0.5)  # IndexedDB settles before the browser goes
            with open(exit_file) as f:
                return json.load(f)["code"]
        finally:
            try:
                os.killpg(proc.pid, signal.SIGTERM)  # chromium and the helpers it started
            except ProcessLookupError:
                pass
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()


def bless(game, work):
    data = os.path.join(work, "desktop-data")
    shots = os.path.join(work, "desktop")
    os.makedirs(data)
    os.makedirs(shots)
    subprocess.run([game, "--headless", "--assets", os.path.join(ROOT, "assets"), "--data-dir",
                    data, "--lang", LANG, "--screen", f"{SIZE[0]}x{SIZE[1]}", "--script",
                    os.path.join(ROOT, "tests", "e2e", "scripts", "first_run.tolq"),
                    "--screenshot", os.path.join(shots, "final.png")], check=True)
    os.makedirs(os.path.dirname(GOLDEN), exist_ok=True)
    shutil.copyfile(os.path.join(shots, "first_run.png"), GOLDEN)
    print(f"browser_test: blessed {GOLDEN} from the desktop game")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bundle", required=True)
    ap.add_argument("--bless", action="store_true")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "app", "tolq-game"))
    ap.add_argument("--keep", help="keep the pictures and logs in this folder")
    a = ap.parse_args()
    # Stopped from outside (a time limit, Ctrl-C): the browser and the server still go.
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: sys.exit(130))
    work = a.keep or tempfile.mkdtemp(prefix="tolq-web-test-")
    os.makedirs(work, exist_ok=True)
    if a.bless:
        bless(a.game, work)
    passed = failed = 0
    failures = []

    def check(name, problem):
        nonlocal passed, failed
        if problem:
            failed += 1
            failures.append(f"{name}: {problem}")
            print(f"browser_test: FAILED {name}: {problem}")
        else:
            passed += 1
            print(f"browser_test: ok {name}")

    results = os.path.join(work, "results")
    os.makedirs(results, exist_ok=True)
    profile = os.path.join(work, "profile")
    server = Server(os.path.abspath(a.bundle), results)
    try:
        size = f"size={SIZE[0]}x{SIZE[1]}&lang={LANG}"
        code = visit(server, profile, f"script=first_run&{size}",
                     os.path.join(work, "chromium-first.log"))
        page_log = os.path.join(results, "log.txt")
        check("first run plays in the page",
              None if code == 0 else f"exit code {code} (page log: {page_log}, "
              f"browser log: {os.path.join(work, 'chromium-first.log')})")
        shot = os.path.join(results, "first_run.png")
        if code == 0 and os.path.exists(shot):
            shutil.copyfile(shot, os.path.join(work, "first_run.web.png"))
            check("its screenshot looks like the desktop's", compare(shot, GOLDEN))
        else:
            check("its screenshot looks like the desktop's", "the page made no screenshot")
        code = visit(server, profile, f"script=after_reload&{size}",
                     os.path.join(work, "chromium-reload.log"))
        check("the save survives a reload",
              None if code == 0 else f"exit code {code} (page log: {page_log})")
    finally:
        server.stop()
    print(f"browser_test: pictures and logs in {work}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
