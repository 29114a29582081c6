#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: with the default preset and
# with the sanitize preset (AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first
# report). Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
for preset in default sanitize; do
    echo "== ${preset}: configure and build"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$(nproc)"
    echo "== ${preset}: test"
    ctest --preset "$preset"
done
echo "== all tests passed with both presets"
