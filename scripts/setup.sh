#!/usr/bin/env bash
# Installs the Debian packages that Haulroad builds and tests with. Does nothing (and needs no
# network or root) when every package is already installed, so the build scripts can call it always.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config clang-format
    libsqlite3-dev libbox2d-dev libtomlplusplus-dev nlohmann-json3-dev libcli11-dev libxxhash-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libsdl2-mixer-dev
    clang libclang-rt-14-dev
    libimgui-dev libstb-dev libgl-dev libegl-dev libgl1-mesa-dri xvfb xauth
)

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "setup: dpkg-query and apt-get not found; this script expects Debian 12 (bookworm)." >&2
    echo "setup: install these packages by hand: ${packages[*]}" >&2
    exit 1
fi

missing=()
for p in "${packages[@]}"; do
    # "install ok installed" is the only state in which the package's files are all in place.
    if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)" != "install ok installed" ]]; then
        missing+=("$p")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "setup: all ${#packages[@]} packages are installed."
    exit 0
fi

if [[ "$(id -u)" -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: missing packages: ${missing[*]}" >&2
    echo "setup: run this script as root, or install sudo, to install them." >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
# Through env, the variable reaches apt-get whatever environment sudo's policy keeps.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
