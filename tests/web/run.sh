#!/usr/bin/env bash
# The browser build's tests, run once by scripts/test.sh after scripts/web.sh --build:
#   the scenario suite under node against the native runner (node-scenarios.sh), then the page in
#   headless chromium (*.test.mjs, node's test runner, puppeteer-core pinned in package-lock.json).
# Usage: tests/web/run.sh [NATIVE_HAULROAD]   (default: build/default/bin/haulroad)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
native="${1:-build/default/bin/haulroad}"
echo "== web: every scenario under node, against the native run"
tests/web/node-scenarios.sh "$native" build/web-build/node/haulroad-node.js

# puppeteer-core as the lock file pins it; installed again only when the lock file changes.
if ! [[ -f tests/web/node_modules/.installed-lock && "$(cat tests/web/node_modules/.installed-lock)" == "$(sha256sum <tests/web/package-lock.json)" ]]; then
    echo "== web: installing the test packages (npm ci)"
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    sha256sum <tests/web/package-lock.json >tests/web/node_modules/.installed-lock
fi
echo "== web: the page in headless chromium"
node --test --test-concurrency=1 tests/web/*.test.mjs
