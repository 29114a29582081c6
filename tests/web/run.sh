#!/usr/bin/env bash
# The browser build's tests, run once by scripts/test.sh after scripts/web.sh --build:
#   the scenario suite under node against the native runner (node-scenarios.sh).
# Usage: tests/web/run.sh [NATIVE_HAULROAD]   (default: build/default/bin/haulroad)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
native="${1:-build/default/bin/haulroad}"
echo "== web: every scenario under node, against the native run"
tests/web/node-scenarios.sh "$native" build/web-build/node/haulroad-node.js
