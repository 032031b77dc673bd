#!/usr/bin/env python3
"""Every QA script (tests/e2e/scripts/*.tolq) played headless with --stats, each on a fresh data
folder with the arguments of its `# tolq-game` line. Per script: the longest frame after the first
content frame (wall time, and the main thread's CPU time in it: the rest is waiting, mostly for
the software rasteriser), the frames over the budget, the most draw calls, the allocations of the
last half and the longest run of consecutive frames that allocate (an allocation every frame
shows as a run as long as the script's longest wait), and the longest main-thread CPU time of a
frame (logic and rendering: what the game itself costs, however busy the machine is). A summary
lists the scripts that miss each goal. Each game's software rasteriser gets LP_NUM_THREADS=2
threads unless the variable is set, so parallel runs do not drown a shared machine.

  tools/perf/qa_stats.py [--game build/release/app/tolq-game] [--jobs 4] [--only REGEX]
"""
import argparse
import concurrent.futures
import glob
import json
import os
import re
import shlex
import subprocess
import tempfile


def game_args(script):
    """The arguments the e2e runner gives the script (tests/e2e/ScriptRuns.cpp): its header's,
    no plug-in unless it asks for one, the language its name says unless it gives one."""
    args = ["--script", script]
    with open(script) as f:
        for line in f:
            m = re.match(r"#\s*tolq-game\s+(.*)", line)
            if m:
                args = shlex.split(m.group(1))
                break
    if "--sdk" not in args:
        args += ["--sdk", "none"]
    if "--lang" not in args:
        name = "_" + os.path.basename(script)[:-len(".tolq")] + "_"
        args += ["--lang", "en-US" if "_en_" in name else "zh-CN"]
    return args


def longest_run(values):
    best = run = 0
    for v in values:
        run = run + 1 if v > 0 else 0
        best = max(best, run)
    return best


def run(game, script, budget):
    with tempfile.TemporaryDirectory() as tmp:
        stats = os.path.join(tmp, "stats.json")
        args = game_args(script)
        cmd = [game, "--headless", "--stats", stats, "--data-dir", os.path.join(tmp, "data")] + args
        env = dict(os.environ)
        env.setdefault("LP_NUM_THREADS", "2")
        p = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600, env=env)
        if not os.path.exists(stats):
            return script, None, p.returncode
        with open(stats) as f:
            j = json.load(f)
        first = j["startup"]["firstContentFrame"]
        after = list(enumerate(j["frames"]))[first + 1:] if first >= 0 else []
        slow = [(i, round(f["wallMs"], 1), round(f["logicMs"] + f["renderMs"], 1))
                for i, f in after if f["wallMs"] > budget]
        worst = max(after, key=lambda x: x[1]["wallMs"], default=(-1, None))[1]
        cpu = [f["logicMs"] + f["renderMs"] for _, f in after]
        return script, {
            "max": j["summary"]["maxWallMsAfterFirstContent"],
            "maxCpu": worst["logicMs"] + worst["renderMs"] if worst else 0.0,
            "slow": slow,
            "draws": j["summary"]["maxDrawCalls"],
            "allocs": j["summary"]["allocationsInLastHalf"],
            "allocRun": longest_run([f["allocations"] for _, f in after]),
            "cpuMax": max(cpu, default=0.0),
            "cpuSlow": sum(c > budget for c in cpu),
            "first": j["startup"]["firstContentMs"],
            "peakRss": j.get("memory", {}).get("peakRssMb", 0.0),
            "scriptMax": max((f.get("scriptMs", 0.0) for _, f in after), default=0.0),
        }, p.returncode


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/release/app/tolq-game")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", default="")
    ap.add_argument("--budget", type=float, default=33.0)
    ap.add_argument("--draw-calls", type=int, default=30)
    a = ap.parse_args()
    scripts = sorted(s for s in glob.glob("tests/e2e/scripts/*.tolq") if re.search(a.only, s))
    slow, cpu_slow, draws, allocs, broken = [], [], [], [], []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as ex:
        for script, r, rc in ex.map(lambda s: run(a.game, s, a.budget), scripts):
            name = os.path.basename(script)
            if r is None:
                print(f"{name}: no stats (exit {rc})")
                broken.append(name)
                continue
            if r["slow"]:
                slow.append(name)
            if r["cpuSlow"]:
                cpu_slow.append(name)
            if r["draws"] > a.draw_calls:
                draws.append(name)
            if r["allocs"]:
                allocs.append(name)
            print(f"{name}: longest {r['max']:.1f} ms (CPU {r['maxCpu']:.1f}), "
                  f"{len(r['slow'])} over {a.budget:g} ms {r['slow'][:4]}, draw calls {r['draws']}, "
                  f"longest CPU {r['cpuMax']:.1f} ms ({r['cpuSlow']} over), "
                  f"last-half allocations {r['allocs']}, longest allocating run {r['allocRun']}, "
                  f"peak RSS {r['peakRss']:.0f} MB, longest script step {r['scriptMax']:.1f} ms "
                  f"(left out of the frames), exit {rc}")
    n = len(scripts)
    print(f"{len(slow)} of {n} scripts have a frame over {a.budget:g} ms after the first content frame")
    print(f"{len(cpu_slow)} of {n} scripts have a frame of over {a.budget:g} ms main-thread CPU: "
          f"{' '.join(cpu_slow)}")
    print(f"{len(draws)} of {n} scripts draw over {a.draw_calls} calls in a frame: {' '.join(draws)}")
    print(f"{len(allocs)} of {n} scripts allocate in their last half")
    if broken:
        print(f"{len(broken)} scripts wrote no stats: {' '.join(broken)}")


if __name__ == "__main__":
    main()
