#!/usr/bin/env bash
# Every scenario script run twice, by the native `haulroad sim` and by the browser build's runner
# under node, with --dump and --verbose: the exit status, the narration, the journal, the summary
# and the dumped state must be the same, so the browser build plays the game the desktop plays.
# "The same" is byte for byte but for numbers that drift in their last digits (compare-runs.mjs
# says why and how far).
# Usage: tests/web/node-scenarios.sh NATIVE_HAULROAD NODE_HAULROAD_JS [SCENARIO...]
set -uo pipefail
native="$1"
nodejs="$2"
shift 2
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
if [[ $# -eq 0 ]]; then set -- tests/scenarios/*.scn; fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Node 20 cannot fetch a file:// .wasm, hence --no-experimental-fetch.
run_one() {
    local s="$1" out="$2" native="$3" nodejs="$4" n
    n="$(basename "$s" .scn)"
    "$native" sim --dump -v "$s" >"$out/$n.native.out" 2>"$out/$n.native.err"
    echo "exit $?" >>"$out/$n.native.out"
    node --no-experimental-fetch "$nodejs" sim --dump -v "$s" >"$out/$n.node.out" 2>"$out/$n.node.err"
    echo "exit $?" >>"$out/$n.node.out"
}
export -f run_one
printf '%s\n' "$@" | xargs -P "${HAULROAD_JOBS:-6}" -I{} bash -c 'run_one "$@"' _ {} "$out" "$native" "$nodejs"

passed=0
failed=0
for s in "$@"; do
    n="$(basename "$s" .scn)"
    if node "$root/tests/web/compare-runs.mjs" "$out/$n.native.out" "$out/$n.node.out" >"$out/$n.cmp" &&
        node "$root/tests/web/compare-runs.mjs" "$out/$n.native.err" "$out/$n.node.err" >>"$out/$n.cmp"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $s: the node run differs from the native run"
        head -40 "$out/$n.cmp"
    fi
done
echo "node-scenarios: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
