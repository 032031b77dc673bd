#!/usr/bin/env python3
"""Start-up and memory runs of the game: N runs with --stats, each on a fresh data folder, and the
median of the first content frame, of the time to main and of each start-up phase, plus the
longest frame after the first content frame and the peak RSS (the kernel's figure for the
process) of every run.

  tools/perf/start_runs.py [--runs 10] [--window] [--game build/release/app/tolq-game] -- [game flags]

--window runs in a window on $DISPLAY; --xvfb runs in a window on a private Xvfb server (Debian's
xvfb, which ./tolq installs) started for the runs and ended after them. Otherwise the runs are
headless. Game flags default to `--frames 30`.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(game, flags, window):
    with tempfile.TemporaryDirectory() as tmp:
        stats = os.path.join(tmp, "stats.json")
        cmd = [game, "--stats", stats, "--data-dir", os.path.join(tmp, "data")] + flags
        if not window:
            cmd.insert(1, "--headless")
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(proc.pid, 0)
        err = proc.stderr.read().decode(errors="replace")
        proc.stderr.close()
        rc = os.waitstatus_to_exitcode(status)
        if rc != 0 or not os.path.exists(stats):
            sys.exit(f"{' '.join(cmd)}: exit {rc}\n{err}")
        with open(stats) as f:
            j = json.load(f)
        j["peakRssMb"] = usage.ru_maxrss / 1024.0
        return j


def start_xvfb():
    """A private X server on the first free display number; returns (process, display)."""
    for n in range(90, 140):
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1400x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return server, f":{n}"
            if server.poll() is not None:
                break
            time.sleep(0.05)
        server.kill()
        server.wait()
    sys.exit("start_runs: no Xvfb display could be started")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--window", action="store_true")
    ap.add_argument("--xvfb", action="store_true", help="a window on a private Xvfb server")
    ap.add_argument("--game", default="build/release/app/tolq-game")
    ap.add_argument("--json", help="also write every run's figures here")
    ap.add_argument("flags", nargs="*")
    a = ap.parse_args()
    flags = a.flags or ["--frames", "30"]
    server = None
    if a.xvfb:
        server, os.environ["DISPLAY"] = start_xvfb()
        a.window = True
    try:
        runs = [run_once(a.game, flags, a.window) for _ in range(a.runs)]
    finally:
        if server:
            server.terminate()
            server.wait()

    def med(values):
        return statistics.median(values) if values else float("nan")

    first = [r["startup"]["firstContentMs"] for r in runs]
    main_ms = [r["startup"]["mainMs"] for r in runs]
    print(f"runs: {len(runs)} ({'window' if a.window else 'headless'}), flags: {' '.join(flags)}")
    print(f"firstContentMs  median {med(first):7.1f}  min {min(first):7.1f}  max {max(first):7.1f}")
    print(f"mainMs          median {med(main_ms):7.1f}  min {min(main_ms):7.1f}  max {max(main_ms):7.1f}")
    names = []
    for r in runs:
        for n in r["startup"]["phasesMs"]:
            if n not in names:
                names.append(n)
    for n in names:
        v = [r["startup"]["phasesMs"].get(n, 0.0) for r in runs]
        print(f"  {n:14s} median {med(v):7.1f}  min {min(v):7.1f}  max {max(v):7.1f}")
    worst = [r["summary"]["maxWallMsAfterFirstContent"] for r in runs]
    rss = [r["peakRssMb"] for r in runs]
    print(f"longest frame after first content: median {med(worst):.1f} ms, max {max(worst):.1f} ms")
    print(f"peak RSS: median {med(rss):.1f} MB, max {max(rss):.1f} MB")
    if a.json:
        with open(a.json, "w") as f:
            json.dump([{"startup": r["startup"], "summary": r["summary"], "peakRssMb": r["peakRssMb"]}
                       for r in runs], f, indent=1)


if __name__ == "__main__":
    main()
