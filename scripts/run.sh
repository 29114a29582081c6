#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it: in a window when there is a display
# (DISPLAY or WAYLAND_DISPLAY set), otherwise the headless tour (or the scenario given as the first
# argument). It says which of the two it does.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default
if [[ $# -eq 0 && ( -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ) ]]; then
    cmake --build --preset default --target haulroad haulroad-play -j"$(nproc)"
    echo "run: a display is there: playing in a window (arrow keys or WASD drive, Escape pauses, F3 frame times)"
    exec build/default/bin/haulroad play
fi
cmake --build --preset default --target haulroad -j"$(nproc)"
scenario="${1:-tests/scenarios/tour.scn}"
if [[ $# -eq 0 ]]; then
    echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset): playing the headless tour instead"
fi
exec build/default/bin/haulroad sim "$scenario"
