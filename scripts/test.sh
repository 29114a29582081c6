#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: with the default preset and
# with the sanitize preset (AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first
# report). Warnings are errors here (HAULROAD_WERROR), so a change that warns cannot pass.
# Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
echo "== format: the sources follow .clang-format"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
else
    find src tests bench \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
fi
for preset in default sanitize; do
    echo "== ${preset}: configure and build"
    cmake --preset "$preset" -DHAULROAD_WERROR=ON
    cmake --build --preset "$preset" -j"$(nproc)"
    echo "== ${preset}: test"
    ctest --preset "$preset"
done
# The browser build and its tests, once (they do not depend on the preset): the libraries it
# compiles from Debian's sources are kept under build/web-libs between runs.
echo "== web: build"
scripts/web.sh --build
tests/web/run.sh build/default/bin/haulroad
# The fuzz targets run for a bounded time in CI: HAULROAD_FUZZ_BUDGET seconds in all (180 by
# default), shared evenly by the targets, or HAULROAD_FUZZ_SECONDS each when that is set (0 skips
# them); scripts/fuzz.sh runs them longer on demand.
if [[ -n "${HAULROAD_FUZZ_SECONDS:-}" ]]; then
    [[ "$HAULROAD_FUZZ_SECONDS" != 0 ]] && scripts/fuzz.sh "$HAULROAD_FUZZ_SECONDS"
else
    scripts/fuzz.sh --budget "${HAULROAD_FUZZ_BUDGET:-180}"
fi
echo "== all tests passed with both presets"
