#!/usr/bin/env python3
"""The web build in a real browser: headless Chromium with software WebGL 2 plays the first-run
QA script in the page, its screenshot is compared with the desktop's golden picture, and the save
the page wrote must survive a reload (a second visit starts at the welcome screen). The script is
played twice: with scripted fingers, and with the browser's own mouse, which this test moves
through Chromium's DevTools protocol (cdp.py): the page asks for each press, move and release,
the test sends it as real input to the window, and each press must reach the game once (one
press, one release, no touch; one button click on a button, none elsewhere). Last, one more
browser with a normal browser's autoplay policy checks the page itself: bad query parameters are
refused before the game loads, sound starts with the first press and not before, and flushes to
IndexedDB never overlap and end with the last write.

  browser_test.py --bundle build/web/web [--bless --game build/release/app/tolq-game]
  browser_test.py --desktop-only --game build/test/app/tolq-game

--desktop-only plays the script in the desktop game alone and holds its picture to the golden (no
browser, no bundle): ctest runs it, so a change to the first-run screens that leaves the golden
behind fails there, not only in the browser test.

The page is served on 127.0.0.1 only. Tolerance, as for the desktop's own golden pictures: the
browser rasterises with SwiftShader and the desktop with Mesa, so a pixel may differ by a few
levels; at most 1 pixel in 500 may differ by more than 8 levels in a channel, and the mean
difference must stay under 1 level (measured: no pixel over 4 levels, mean 0.08). --bless remakes
the golden from the desktop game playing the same script.
"""
import argparse
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import cdp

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
        if os.path.exists(port_file):  # a kept folder's last run
            os.remove(port_file)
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


class MouseDriver:
    """Moves the browser's mouse as the page asks (tools/web/index.html: tolqMouseAsk)."""

    def __init__(self, profile):
        self.profile = profile
        self.page = None
        self.served = 0
        self.held = False
        self.presses = 0

    def poll(self):
        if self.page is None:
            self.page = cdp.Page.attach(self.profile)
        ask = self.page.evaluate("window.tolqMouseAsk ? tolqMouseAsk() : null")
        if not ask or ask["id"] == self.served:
            return False
        kind = ask["kind"]
        self.page.mouse(kind, ask["x"], ask["y"], self.held)
        self.held = kind == "down" or (self.held and kind == "move")
        self.presses += kind == "down"
        self.served = ask["id"]
        self.page.evaluate(f"tolqMouseServed({self.served})")
        return True

    def close(self):
        if self.page:
            self.page.close()


def visit(server, profile, query, log_path, driver=None):
    """Opens the page in headless Chromium until it reports its exit code; returns it. A driver
    (MouseDriver) is polled meanwhile."""
    exit_file = os.path.join(server.results, "exit.json")
    if os.path.exists(exit_file):
        os.remove(exit_file)
    url = f"http://127.0.0.1:{server.port}/index.html?{query}&results=1"
    with open(log_path, "wb") as log:
        proc = start_chromium(profile, url, log, ["--remote-debugging-port=0"] if driver else [])
        try:
            deadline = time.time() + TIMEOUT
            while not os.path.exists(exit_file):
                if time.time() > deadline:
                    return None
                if proc.poll() is not None:
                    return None
                if not (driver and driver.poll()):
                    time.sleep(0.002 if driver else 0.2)
            time.sleep(0.5)  # IndexedDB settles before the browser goes
            with open(exit_file) as f:
                return json.load(f)["code"]
        finally:
            if driver:
                driver.close()
            stop_chromium(proc)


def start_chromium(profile, url, log, extra):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    return subprocess.Popen(
        [chromium, "--headless=new", "--no-sandbox", "--use-angle=swiftshader",
         "--enable-unsafe-swiftshader", "--enable-logging=stderr", "--no-first-run",
         "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
         f"--user-data-dir={profile}", f"--window-size={SIZE[0]},{SIZE[1]}"] + extra + [url],
        stdout=log, stderr=subprocess.STDOUT, start_new_session=True)


def stop_chromium(proc):
    try:
        os.killpg(proc.pid, signal.SIGTERM)  # chromium and the helpers it started
    except ProcessLookupError:
        pass
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()


def wait_for(page, expression, timeout=60):
    """The expression's first truthy value within the timeout, else None."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = page.evaluate(expression)
        if value:
            return value
        time.sleep(0.1)
    return None


# Queries the page must refuse before the game starts, and the parameter its message names.
BAD_QUERIES = [
    ("size=99999x1", "size"),
    ("size=720x1280&lang=zh_CN;x", "lang"),
    ("script=../../etc/passwd", "script"),
    ("script=first_run&frames=-5", "frames"),
    ("script=first_run&mouse=yes", "mouse"),
    ("mouse=1", "mouse"),
    ("lang=", "lang"),
]

# Installed before the page's own scripts: every AudioContext the page makes is kept, so the test
# can read whether the browser lets it play.
KEEP_AUDIO = """(function () {
  var Base = window.AudioContext;
  if (!Base) return;
  window.tolqAudioContexts = [];
  window.AudioContext = class extends Base {
    constructor(...a) { super(...a); window.tolqAudioContexts.push(this); }
  };
})();"""

AUDIO_STATES = "window.tolqAudioContexts && tolqAudioContexts.length ? " \
    "tolqAudioContexts.map(function (c) { return c.state; }).join(',') : null"

# Three writes, each asking for a flush, in one go while nothing else flushes: the flushes must
# not overlap, one must follow the one running, and IndexedDB must end with the last write.
FLUSH_PROBE = """(function () {
  var f = Module.tolqFlush, sync = FS.syncfs, live = 0, most = 0, calls = 0;
  if (f.running || f.again) return false;
  FS.syncfs = function (populate, done) {
    if (populate) return sync.apply(FS, arguments);
    calls++; live++; most = Math.max(most, live);
    return sync.call(FS, populate, function (err) { live--; done(err); });
  };
  ['one', 'two', 'three'].forEach(function (text) {
    FS.writeFile('/data/flush-order.txt', text);
    Module.tolqFlushData();
  });
  (function settled() {
    if (f.running || f.again) return setTimeout(settled, 10);
    FS.syncfs = sync;
    var open = indexedDB.open('/data');
    open.onerror = function () { window.tolqFlushProbe = { error: 'IndexedDB did not open' }; };
    open.onsuccess = function () {
      var get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA')
          .get('/data/flush-order.txt');
      get.onerror = function () { window.tolqFlushProbe = { error: 'no record' }; };
      get.onsuccess = function () {
        var r = get.result;
        window.tolqFlushProbe = { calls: calls, most: most,
                                  stored: r ? new TextDecoder().decode(r.contents) : null };
      };
    };
  })();
  return true;
})()"""


def page_checks(server, work, check):
    """The page's own behaviour, driven through the DevTools protocol in one browser whose
    autoplay policy is a normal browser's: bad query parameters are refused, sound starts with
    the first tap, and flushes to IndexedDB run one at a time with the last one following."""
    profile = os.path.join(work, "profile-page")
    base = f"http://127.0.0.1:{server.port}/index.html"
    with open(os.path.join(work, "chromium-page.log"), "wb") as log:
        proc = start_chromium(profile, "about:blank", log,
                              ["--remote-debugging-port=0",
                               # desktop Chromium's own default, which headless lifts
                               "--autoplay-policy=document-user-activation-required"])
        page = None
        try:
            page = cdp.Page.attach(profile)
            page.call("Page.enable")  # else the script below is not installed
            page.call("Page.addScriptToEvaluateOnNewDocument", source=KEEP_AUDIO)
            for query, name in BAD_QUERIES:
                page.call("Page.navigate", url=f"{base}?{query}")
                shown = wait_for(page, "document.getElementById('refused') && "
                                 "document.getElementById('refused').textContent", 20)
                started = page.evaluate("typeof FS !== 'undefined' || "
                                        "!!document.querySelector('script[src=\"tolq.js\"]')")
                problem = None
                if not shown:
                    problem = "the page shows no refusal"
                elif f"{name}=" not in shown or "refused" not in shown:
                    problem = f"the refusal does not name {name}: {shown!r}"
                elif started is not False:
                    problem = "the game started anyway"
                check(f"the page refuses ?{query}", problem)
            # A test's visit hears of it: the lines and exit code 2.
            exit_file = os.path.join(server.results, "exit.json")
            if os.path.exists(exit_file):
                os.remove(exit_file)
            page.call("Page.navigate", url=f"{base}?script=../x&results=1")
            deadline = time.time() + 20
            while not os.path.exists(exit_file) and time.time() < deadline:
                time.sleep(0.1)
            code, said = None, ""
            if os.path.exists(exit_file):
                with open(exit_file) as f:
                    code = json.load(f)["code"]
                with open(os.path.join(server.results, "log.txt"), encoding="utf-8") as f:
                    said = f.read()
            check("a refusal is reported to the test with exit code 2",
                  None if code == 2 and 'script="../x" is refused' in said
                  else f"exit code {code}, log {said!r}")

            page.call("Page.navigate", url=f"{base}?size={SIZE[0]}x{SIZE[1]}&lang={LANG}")
            ready = wait_for(page, "!!(window.Module && Module.tolqFlushData && "
                             "window.tolqAudioContexts && tolqAudioContexts.length)", TIMEOUT)
            check("a good query starts the game", None if ready else "the game did not start")
            if not ready:
                return
            before = page.evaluate(AUDIO_STATES)
            x, y = page.evaluate("(function () { var r = Module.canvas.getBoundingClientRect();"
                                 " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            page.mouse("down", x, y, False)
            page.mouse("up", x, y, False)
            after = wait_for(page, f"(function () {{ var s = {AUDIO_STATES}; "
                             "return s && s.split(',').every(function (v) { return v === 'running'; }) "
                             "? s : null; })()", 10)
            check("sound starts after the first tap, not before",
                  None if before and "running" not in before and after
                  else f"audio {before} before the tap, {page.evaluate(AUDIO_STATES)} after")

            probe = None
            if wait_for(page, FLUSH_PROBE, 30):
                probe = wait_for(page, "window.tolqFlushProbe", 30)
            problem = None
            if not probe or "error" in probe:
                problem = f"the probe did not finish ({probe})"
            elif probe["most"] != 1:
                problem = f"{probe['most']} flushes ran at once"
            elif probe["calls"] < 2:
                problem = f"{probe['calls']} flush for three writes asked during one: none followed"
            elif probe["stored"] != "three":
                problem = f"IndexedDB holds {probe['stored']!r}, not the last write"
            check("flushes to IndexedDB run one at a time, the last one following", problem)
        except cdp.ProtocolError as e:
            check("the page checks drive the browser", str(e))
        finally:
            if page:
                page.close()
            stop_chromium(proc)


GESTURE = re.compile(r"script: line \d+: (tap|hold|drag) (\S+): (\d+) button clicks?(?:, (.*))?$")


def mouse_problems(log_path, presses):
    """What the page's log shows wrong about the mouse run, or None: each gesture came from the
    page's mouse as one press and one release and no touch; a tap on a button ("...Btn") made
    one click, any other gesture none."""
    with open(log_path, encoding="utf-8", errors="replace") as f:
        gestures = [m.groups() for m in map(GESTURE.search, f) if m]
    if not gestures:
        return "the log names no gesture"
    problems = []
    for verb, target, clicks, how in gestures:
        want = 1 if verb == "tap" and target.rsplit("/", 1)[-1].endswith("Btn") else 0
        if int(clicks) != want:
            problems.append(f"{verb} {target}: {clicks} button clicks, {want} expected")
        if how != "the page's mouse: 1 press, 1 release, 0 touches":
            problems.append(f"{verb} {target}: reached the game as {how or 'scripted fingers'}")
    if presses != len(gestures):
        problems.append(f"the test pressed {presses} times for {len(gestures)} gestures")
    return "; ".join(problems) or None


def desktop_picture(game, work):
    """The first-run script's screenshot from the desktop game, as the page plays it."""
    data = os.path.join(work, "desktop-data")
    shots = os.path.join(work, "desktop")
    os.makedirs(data)
    os.makedirs(shots)
    subprocess.run([game, "--headless", "--assets", os.path.join(ROOT, "assets"), "--data-dir",
                    data, "--lang", LANG, "--screen", f"{SIZE[0]}x{SIZE[1]}", "--script",
                    os.path.join(ROOT, "tests", "e2e", "scripts", "first_run.tolq"),
                    "--screenshot", os.path.join(shots, "final.png")], check=True)
    return os.path.join(shots, "first_run.png")


def bless(game, work):
    os.makedirs(os.path.dirname(GOLDEN), exist_ok=True)
    shutil.copyfile(desktop_picture(game, work), GOLDEN)
    print(f"browser_test: blessed {GOLDEN} from the desktop game")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bundle")
    ap.add_argument("--bless", action="store_true")
    ap.add_argument("--desktop-only", action="store_true")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "app", "tolq-game"))
    ap.add_argument("--keep", help="keep the pictures and logs in this folder")
    a = ap.parse_args()
    # Stopped from outside (a time limit, Ctrl-C): the browser and the server still go.
    for sig in (signal.SIGTERM, signal.SIGINT):
        signal.signal(sig, lambda *_: sys.exit(130))
    work = a.keep or tempfile.mkdtemp(prefix="tolq-web-test-")
    os.makedirs(work, exist_ok=True)
    if a.desktop_only:
        problem = compare(desktop_picture(a.game, work), GOLDEN)
        if problem:
            sys.exit(f"browser_test: the desktop game's first-run picture no longer matches "
                     f"{GOLDEN}: {problem} (pictures in {work}; --bless remakes it)")
        shutil.rmtree(work, ignore_errors=True)
        print("browser_test: the desktop game's first-run picture matches the golden")
        return
    if not a.bundle:
        ap.error("--bundle is needed unless --desktop-only")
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
    server = Server(os.path.abspath(a.bundle), results)
    page_log = os.path.join(results, "log.txt")

    def first_run(how, query, profile, driver=None):
        """Plays first_run.tolq; keeps its log and screenshot as <how>.*; the exit code."""
        browser_log = os.path.join(work, f"chromium-{how}.log")
        code = visit(server, profile, query, browser_log, driver)
        if os.path.exists(page_log):
            shutil.copyfile(page_log, os.path.join(work, f"{how}.log.txt"))
        check(f"first run plays in the page with {how}",
              None if code == 0 else f"exit code {code} (page log: {work}/{how}.log.txt, "
              f"browser log: {browser_log})")
        shot = os.path.join(results, "first_run.png")
        if code == 0 and os.path.exists(shot):
            kept = os.path.join(work, f"first_run.{how}.png")
            shutil.copyfile(shot, kept)
            os.remove(shot)
            check(f"its screenshot ({how}) looks like the desktop's", compare(kept, GOLDEN))
        else:
            check(f"its screenshot ({how}) looks like the desktop's", "the page made no screenshot")
        return code

    try:
        size = f"size={SIZE[0]}x{SIZE[1]}&lang={LANG}"
        first_run("fingers", f"script=first_run&{size}", os.path.join(work, "profile-fingers"))
        profile = os.path.join(work, "profile")
        driver = MouseDriver(profile)
        code = first_run("mouse", f"script=first_run&mouse=1&{size}", profile, driver)
        check("each press of the browser's mouse reached the game once",
              mouse_problems(os.path.join(work, "mouse.log.txt"), driver.presses) if code == 0
              else "the mouse run did not finish")
        code = visit(server, profile, f"script=after_reload&{size}",
                     os.path.join(work, "chromium-reload.log"))
        check("the save survives a reload",
              None if code == 0 else f"exit code {code} (page log: {page_log})")
        page_checks(server, work, check)
    finally:
        server.stop()
    print(f"browser_test: pictures and logs in {work}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
