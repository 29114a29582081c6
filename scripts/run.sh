#!/usr/bin/env bash
# Installs what is missing, builds `haulroad` with the default preset and runs the headless tour
# (or the scenario given as the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."

scenario="${1:-tests/scenarios/tour.scn}"

scripts/setup.sh
cmake --preset default
cmake --build --preset default --target haulroad -j"$(nproc)"
exec build/default/bin/haulroad sim "$scenario"
