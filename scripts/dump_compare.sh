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
diff -r -u "$out/old" "$out/new" | head -200
exit 1
