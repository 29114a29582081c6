#!/usr/bin/env bash
# Compares what two builds of the program compute: every tests/scenarios script (storage scripts
# with their folder) run with `sim --dump` on both, and the autopilot's `check --drive` lines, diffed
# byte for byte. An optimisation that must not change a result is kept only when this prints
# "identical"; otherwise it shows each difference.
#   scripts/dump_compare.sh [BASE_REV]          build BASE_REV (default HEAD~1) beside this tree
#   scripts/dump_compare.sh --bins OLD NEW       compare two haulroad programs already built
# The base is built in build/dump-compare/ (a local clone, so later runs rebuild only what moved).
# Exit 0 when identical, 1 when something differs, 2 when a build fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="${HAULROAD_JOBS:-4}"
work="$root/build/dump-compare"
mkdir -p "$work"

if [ "${1:-}" = --bins ]; then
    old="$2" new="$3"
else
    rev="$(git rev-parse "${1:-HEAD~1}")"
    src="$work/src"
    [ -d "$src/.git" ] || git clone -q --no-checkout --shared "$root" "$src"
    git -C "$src" fetch -q "$root" "$rev"
    git -C "$src" checkout -q --detach "$rev"
    echo "base: $(git -C "$src" log --oneline -1)" >&2
    cmake -S "$src" -B "$work/base" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHAULROAD_BENCH=OFF >/dev/null
    cmake --build "$work/base" -j"$jobs" --target haulroad >/dev/null || { echo "base build failed" >&2; exit 2; }
    cmake --build --preset default -j"$jobs" --target haulroad >/dev/null || { echo "build failed" >&2; exit 2; }
    old="$work/base/bin/haulroad"
    new="$root/build/default/bin/haulroad"
fi

out="$work/out"
rm -rf "$out"
mkdir -p "$out/old" "$out/new"
runall() {  # PROGRAM DIR
    local bin="$1" dir="$2" s n
    for s in "$root"/tests/scenarios/*.scn; do
        n="$(basename "$s" .scn)"
        SDL_AUDIODRIVER=dummy "$bin" sim --dump "$s" >"$dir/$n.json" 2>/dev/null || echo "exit $?" >>"$dir/$n.json"
    done
    for s in "$root"/tests/scenarios/storage/*.scn; do
        [ -e "$s" ] || continue
        n="$(basename "$s" .scn)"
        SDL_AUDIODRIVER=dummy "$bin" sim --storage "${s%.scn}" --dump "$s" >"$dir/storage-$n.json" 2>/dev/null ||
            echo "exit $?" >>"$dir/storage-$n.json"
    done
    "$bin" check --drive >"$dir/check-drive.txt" 2>&1 || echo "exit $?" >>"$dir/check-drive.txt"
}
runall "$old" "$out/old"
runall "$new" "$out/new"
count="$(ls "$out/new" | wc -l)"
if diff -r -q "$out/old" "$out/new" >/dev/null; then
    echo "identical: $count outputs (scenario dumps and check --drive)"
    exit 0
fi
echo "different ($count outputs compared; outputs in $out):"
# For dumps that differ only in numbers, the largest difference and where it is; else the diff.
python3 - "$out" <<'PY'
import json, os, sys
out = sys.argv[1]
def walk(a, b, path, found):
    if isinstance(a, dict) and isinstance(b, dict) and a.keys() == b.keys():
        for k in a: walk(a[k], b[k], path + "/" + str(k), found)
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for i, (x, y) in enumerate(zip(a, b)):
            name = x.get("name") if isinstance(x, dict) and "name" in x else str(i)
            walk(x, y, path + "/" + str(name), found)
    elif isinstance(a, (int, float)) and isinstance(b, (int, float)) and not isinstance(a, bool):
        if a != b: found.append((abs(a - b), path, a, b))
    elif a != b:
        found.append((float("inf"), path, a, b))
for f in sorted(os.listdir(os.path.join(out, "new"))):
    a, b = (open(os.path.join(out, d, f)).read() for d in ("old", "new"))
    if a == b: continue
    try:
        found = []
        walk(json.loads(a), json.loads(b), "", found)
    except ValueError:
        print(f"{f}: differs (not JSON); diff -u {out}/old/{f} {out}/new/{f}")
        continue
    found.sort(key=lambda t: -t[0])
    d, path, x, y = found[0]
    print(f"{f}: {len(found)} values differ; largest {d:.3g} at {path}: {x} -> {y}")
PY
exit 1
