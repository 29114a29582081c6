#!/usr/bin/env bash
# Builds the default preset and runs every benchmark under bench/, then prints each figure beside
# its aim and its reference, all from this one run (medians of repeated runs). Exits non-zero only
# when a benchmark cannot be built or run; a missed aim is reported, not fatal.
#   scripts/bench.sh [--peer] [REPETITIONS]   (default 5)
#   scripts/bench.sh --window [REPETITIONS]   the window frame alone, on every core and on two
# --peer also runs the peer engine (Debian's godot3-server, installed by `scripts/setup.sh --peer`
# when missing) headless at a fixed 60 Hz on a scene of a level's shape that bench/peer/make_scene.py
# generates, alternating its runs with Haulroad's own, and prints each ratio (README, Benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."

only_window=0
peer=0
reps=5
for arg in "$@"; do
    case "$arg" in
        --window) only_window=1 ;;
        --peer) peer=1 ;;
        *[!0-9]* | "") echo "bench.sh: unknown argument '$arg' (expected --window, --peer or a number of repetitions)" >&2; exit 2 ;;
        *) reps="$arg" ;;
    esac
done
jobs="$(nproc)"
[ "$jobs" -gt 5 ] && jobs=5
if [ "$peer" -eq 1 ]; then scripts/setup.sh --peer; else scripts/setup.sh; fi
cmake --preset default >/dev/null
if [ "$only_window" = 1 ]; then
    cmake --build --preset default -j"$jobs" --target render_bench >/dev/null
else
    cmake --build --preset default -j"$jobs" >/dev/null
fi

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The window frame needs a display: without one it runs under a virtual one at 1280 x 720 with
# Mesa's software OpenGL, once on every core and once on two (taskset, and two rasteriser threads).
window=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    window=(xvfb-run -a -s "-screen 0 1280x720x24")
fi
run() {  # NAME OUTFILE COMMAND...
    local name="$1" file="$2"
    shift 2
    echo "== running $name" >&2
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "$@" --benchmark_repetitions="$reps" \
        --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out="$file" \
        --benchmark_out_format=json >/dev/null
}
for b in build/default/bench/*_bench; do
    name="$(basename "$b")"
    [ "$only_window" = 1 ] && [ "$name" != render_bench ] && continue
    if [ "$name" = render_bench ]; then
        run "$name" "$out/$name.json" "${window[@]}" "$b"
        if [ "$(nproc)" -gt 2 ]; then
            LP_NUM_THREADS=2 run "$name on 2 cores" "$out/two-cores.json.2" "${window[@]}" taskset -c 0,1 "$b"
        fi
    else
        run "$name" "$out/$name.json" "$b"
    fi
done

python3 - "$out" <<'EOF'
import json, os, sys

out = sys.argv[1]
runs = {}
for f in sorted(os.listdir(out)):
    two = f.endswith(".2")  # the same benchmarks on two cores
    for b in json.load(open(os.path.join(out, f)))["benchmarks"]:
        if b.get("aggregate_name") == "median":
            runs[b["run_name"] + (" on 2 cores" if two else "")] = b

def fig(name):
    return runs.get(name)

def t(b):  # the figure in the benchmark's own time unit: wall time where it is measured so
    wall = "manual" in b["run_name"] or "real_time" in b["run_name"]
    return b["real_time"] if b.get("run_type") == "aggregate" and wall else b["cpu_time"]

print(f"{'benchmark':<44} {'figure':>14}  aim / reference")
for name, b in runs.items():
    unit = b["time_unit"]
    counters = ", ".join(f"{k} {v:.4g}" for k, v in b.items()
                         if k not in ("name", "run_name", "run_type", "repetitions", "repetition_index",
                                      "threads", "iterations", "real_time", "cpu_time", "time_unit",
                                      "aggregate_name", "aggregate_unit", "family_index",
                                      "per_family_instance_index", "label", "error_occurred",
                                      "error_message") and isinstance(v, (int, float)))
    print(f"{name:<44} {t(b):>11.4g} {unit:<2}  {b.get('label', '')}")
    if counters:
        print(f"{'':<44} {'':>14}  counters: {counters}")

print()
print("aims")
def check(text, ok):
    print(f"  {'met    ' if ok else 'NOT met'}  {text}")

a = fig("BM_ActiveGameplayFrame")
if a:
    us = a["cpu_time"]
    check(f"active gameplay frame {us:.3g} us <= 0.5 us (reference: a real-time frame is 16667 us, "
          f"so {16666.7 / us:.0f} x real time; aim 33000 x)", us <= 0.5 and a.get("active_share", 0) == 1)
s16, s180, s256 = fig("BM_LevelCopiesFrame/16"), fig("BM_LevelCopiesFrame/180"), fig("BM_LevelCopiesFrame/256")
if s16 and s180 and s256:
    r = s256["per_collider"] / s16["per_collider"]
    check(f"per collider at 256 copies {s256['per_collider'] * 1e9:.4g} ns = {r:.2f} x that at 16 copies "
          f"({s16['per_collider'] * 1e9:.4g} ns); aim <= 1.15 x", r <= 1.15)
    check(f"frame with {s180['colliders']:.0f} colliders {s180['cpu_time']:.4g} us; aim < 1000 us",
          s180["cpu_time"] < 1000 and s180["colliders"] >= 1800)
    whole = s256["cpu_time"] * 16200 / 1e6
    check(f"whole 4:30 level of 256 copies ({s256['colliders']:.0f} colliders, 16200 frames of "
          f"{s256['cpu_time']:.4g} us) {whole:.3g} s; aim < 0.8 s", whole < 0.8)
boot = fig("BM_BootToMainMenu/min_time:1.000/manual_time")
files = fig("BM_BootToMainMenuFromContentFiles/min_time:1.000/manual_time")
empty = fig("BM_EmptyProgramWithTheSameLibraries/min_time:1.000/manual_time")
true_ = fig("BM_BinTrue/min_time:1.000/manual_time")
if boot:
    ref = ""
    if files:
        ref += (f" (reference: the same boot from the content files, no pack, {files['real_time']:.3g} ms "
                f"{files['cpu_ms']:.3g} ms of CPU {files['peak_MB']:.3g} MB)")
    if empty and true_:
        ref += (f" (references: an empty program with the same libraries {empty['real_time']:.3g} ms "
               f"{empty['peak_MB']:.3g} MB, /bin/true {true_['real_time']:.3g} ms {true_['peak_MB']:.3g} MB)")
    check(f"boot to the main menu {boot['real_time']:.3g} ms wall ({boot['cpu_ms']:.3g} ms of CPU), "
          f"{boot['peak_MB']:.3g} MB; aim <= 5 ms and <= 8 MB{ref}",
          boot["real_time"] <= 5 and boot["peak_MB"] <= 8)
l31 = fig("BM_BootToMainMenuOfLevels/31/min_time:1.000/manual_time")
l300 = fig("BM_BootToMainMenuOfLevels/300/min_time:1.000/manual_time")
if l31 and l300:
    r = l300["cpu_ms"] / l31["cpu_ms"]
    check(f"boot with 300 level files {l300['real_time']:.3g} ms wall ({l300['cpu_ms']:.3g} ms of CPU) = {r:.2f} x "
          f"the boot with 31 in the same form ({l31['real_time']:.3g} ms wall, {l31['cpu_ms']:.3g} ms of CPU; "
          f"CPU times, the steadier on a shared machine); aim <= 1.25 x", r <= 1.25)
lvl = fig("BM_WholeTimedLevel/min_time:2.000/manual_time")
if lvl:
    check(f"whole 4:30 timed level {lvl['real_time']:.4g} ms wall ({lvl['cpu_ms']:.4g} ms of CPU) "
          f"= {lvl['x_realtime']:.0f} x real time "
          f"(reference: 270 s of game time); aim >= 20000 x", lvl["x_realtime"] >= 20000)
w = fig("BM_WindowFrameOfASummerLevel/min_time:2.000/real_time")
w2 = fig("BM_WindowFrameOfASummerLevel/min_time:2.000/real_time on 2 cores")
if w:
    two = (f"; on 2 cores (taskset -c 0,1, LP_NUM_THREADS=2) {w2['real_time']:.3g} ms" if w2 else
           "; no 2-core figure (this machine has 2 cores or fewer, or no display)")
    check(f"window frame of a summer level while driving {w['real_time']:.3g} ms wall a frame at 1280x720 "
          f"({w['cores']:.0f} cores, {w['rasteriser_threads']:.0f} rasteriser threads{two}); aim <= 8 ms "
          f"(reference: 16.7 ms is 60 frames a second)", w["real_time"] <= 8)
else:
    print("  (no window frame figure: no display and no xvfb-run)")
p, raw = fig("PrefsStoreSetInt"), fig("RawSqliteUpsert")
if p and raw:
    r = p["cpu_time"] / raw["cpu_time"]
    check(f"committed prefs write {p['cpu_time']:.4g} {p['time_unit']} = {r:.2f} x a raw SQLite upsert "
          f"({raw['cpu_time']:.4g} {raw['time_unit']}); kept as a regression check, aim <= 1.1 x", r <= 1.1)
EOF

# The browser build's frame in headless chromium (SwiftShader) and its download size, on all cores
# and on two; only when the page has been built (scripts/web.sh --build).
if [ "$only_window" = 1 ]; then
    exit 0
fi
if [[ -f build/web/index.html ]] && command -v chromium >/dev/null 2>&1 && [[ -d tests/web/node_modules ]]; then
    node bench/web/frame.mjs
    if command -v taskset >/dev/null 2>&1; then taskset -c 0,1 node bench/web/frame.mjs | sed '/download/d'; fi
else
    echo "web frame: not measured (build the page with scripts/web.sh --build and run tests/web/run.sh once)"
fi

# The peer in the same minutes: each of its runs alternated with the same run of Haulroad's.
if [ "$peer" -eq 1 ]; then
    python3 bench/peer/make_scene.py build/default/peer
    python3 bench/peer/run.py build/default build/default/peer "$reps"
fi
