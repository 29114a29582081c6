#!/usr/bin/env python3
"""Haulroad beside the peer engine in the same minutes: start-up, a whole 4:30 level and one frame,
each run of one alternated with the same run of the other, then the medians and their ratios.

    bench/peer/run.py BUILD PROJECT [ROUNDS]

BUILD is a build folder of the default preset (bench/process_bench, bench/gameplay_bench), PROJECT
the folder bench/peer/make_scene.py wrote. Haulroad's figures are its own benchmarks' (a round runs
each once, for its minimum time); the peer's are timed here, from spawn to exit, three runs a round.
Wall times are printed with the CPU times (user and system) beside them: on a shared machine the
CPU time is the steadier figure, and the time ratios use it.
  start-up      Haulroad: BM_BootToMainMenu (`sim` from spawn until the main menu is the active
                scene); the peer: from spawn to the end of its first frame
  whole level   Haulroad: BM_WholeTimedLevel (boot, menu and winter level 5 run to time-up after
                its 4:30 countdown); the peer: 16,200 frames of its scene at a fixed 60 Hz
  frame         Haulroad: BM_ActiveGameplayFrame (CPU time a frame); the peer: the CPU time of the
                whole level less that of its start-up, over 16,199 frames (and its own wall-clock
                measure of the frames after the first second, `frame_us`)
  memory        peak resident memory of the start-up and of the whole level. A spawned program's
                peak reads at least its parent's size at the spawn (here about 10 MB of Python,
                far under the peer's own), which is why Haulroad's come from its benchmark
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FRAMES = 16200  # 4:30 at 60 Hz


def spawn(argv, env=None, cwd=None):
    """Runs argv to its end; returns (wall s, cpu s, peak MB, stdout)."""
    full = dict(os.environ, **(env or {}))
    start = time.monotonic()
    p = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=full, cwd=cwd)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.monotonic() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit(f"peer benchmark: {argv[0]} exited with {p.returncode}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, out.decode(errors="replace")


def bench(program, name, scratch):
    """One run of the Google Benchmark `name` (an exact match) of `program`: its median entry."""
    out = os.path.join(scratch, "bench.json")
    subprocess.run([program, f"--benchmark_filter=^{name}$", "--benchmark_format=json", f"--benchmark_out={out}"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return json.load(open(out))["benchmarks"][0]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    build, project = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    process = os.path.join(build, "bench", "process_bench")
    gameplay = os.path.join(build, "bench", "gameplay_bench")
    peer = ["godot3-server", "--path", project, "--fixed-fps", "60"]
    quiet = {"LANG": "en", "LC_ALL": ""}  # the peer warns about the C locale otherwise
    scratch = tempfile.mkdtemp(prefix="haulroad-peer-")

    spawn(peer, dict(quiet, PEER_FRAMES="1"))  # the first run imports the project: not timed
    figures = {k: [] for k in ("ours start", "peer start", "ours level", "peer level", "ours frame",
                               "peer frame", "peer frame wall")}
    for r in range(rounds):
        print(f"== round {r + 1} of {rounds}", file=sys.stderr)
        b = bench(process, "BM_BootToMainMenu/min_time:1.000/manual_time", scratch)
        figures["ours start"].append((b["real_time"] / 1e3, b["cpu_ms"] / 1e3, b["peak_MB"]))
        starts = [spawn(peer, dict(quiet, PEER_FRAMES="1")) for _ in range(3)]
        figures["peer start"] += starts
        b = bench(process, "BM_WholeTimedLevel/min_time:2.000/manual_time", scratch)
        figures["ours level"].append((b["real_time"] / 1e3, b["cpu_ms"] / 1e3, b["peak_MB"]))
        for _ in range(3):
            whole = spawn(peer, dict(quiet, PEER_FRAMES=str(FRAMES)))
            figures["peer level"].append(whole)
            for line in whole[3].splitlines():
                if line.startswith("frame_us "):
                    figures["peer frame wall"].append(float(line.split()[1]))
            start_cpu = statistics.median(s[1] for s in starts)
            figures["peer frame"].append((whole[1] - start_cpu) / (FRAMES - 1) * 1e6)
        b = bench(gameplay, "BM_ActiveGameplayFrame", scratch)
        figures["ours frame"].append(b["cpu_time"] if b["time_unit"] == "us" else b["cpu_time"] / 1000.0)
    def med(key, i):
        return statistics.median(run[i] for run in figures[key])

    def ratio(peer_figure, ours):
        return f"{peer_figure / ours:.3g} x" if ours > 0 else "n/a"

    print()
    print(f"peer: godot3-server on a scene of a level's shape ({project}); medians of {rounds} alternated rounds")
    print(f"{'figure':<14} {'Haulroad':>28} {'peer':>28}  peer / Haulroad (CPU)")
    for what, key in (("start-up", "start"), ("whole level", "level")):
        o = [med(f"ours {key}", i) for i in range(3)]
        p = [med(f"peer {key}", i) for i in range(3)]
        print(f"{what:<14} {o[0] * 1e3:>9.4g} ms ({o[1] * 1e3:>7.4g} ms CPU) {p[0] * 1e3:>9.4g} ms "
              f"({p[1] * 1e3:>7.4g} ms CPU)  {ratio(p[1], o[1])} (wall {ratio(p[0], o[0])})")
        print(f"{what + ' memory':<14} {o[2]:>25.3g} MB {p[2]:>25.3g} MB  {ratio(p[2], o[2])}")
    of, pf = statistics.median(figures["ours frame"]), statistics.median(figures["peer frame"])
    wall = (f"; the peer's own wall-clock measure {statistics.median(figures['peer frame wall']):.4g} us"
            if figures["peer frame wall"] else "")
    print(f"{'frame':<14} {of:>25.4g} us {pf:>25.4g} us  {ratio(pf, of)}{wall}")
    print(f"{'x real time':<14} {270 / med('ours level', 1):>28.0f} {270 / med('peer level', 1):>28.0f}"
          "  (270 s of game time over the whole level's CPU time)")
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
