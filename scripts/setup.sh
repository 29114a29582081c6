#!/usr/bin/env bash
# Installs the Debian packages that Haulroad builds and tests with. Does nothing (and needs no
# network or root) when every package is already installed, so the build scripts can call it always.
#   scripts/setup.sh          what the build, the tests and CI need
#   scripts/setup.sh --peer   also the peer engine that `scripts/bench.sh --peer` compares against
#                             (opt-in: CI never installs it)
set -euo pipefail

peer=0
for arg in "$@"; do
    case "$arg" in
        --peer) peer=1 ;;
        *) echo "setup: unknown option '$arg' (expected --peer)" >&2; exit 2 ;;
    esac
done

packages=(
    build-essential cmake ninja-build pkg-config clang-format
    libsqlite3-dev libbox2d-dev libtomlplusplus-dev nlohmann-json3-dev libcli11-dev libxxhash-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev libsdl2-mixer-dev
    clang libclang-rt-14-dev
    libimgui-dev libstb-dev libgl-dev libegl-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core
    # The window tests move the pointer and press its button under the virtual display.
    xdotool
    # The browser build (scripts/web.sh) and its tests: the compiler, its JavaScript optimiser's
    # parser, a headless browser, and what builds the libraries from Debian's source packages
    # (dpkg-source unpacks them; SQLite's single-file source is generated with tclsh and lemon).
    emscripten node-acorn chromium dpkg-dev tcl lemon
)
# The peer benchmark's engine, run headless on a scene of the same shape as a level.
if [[ $peer -eq 1 ]]; then packages+=(godot3-server); fi
# node and npm: the ones on the machine when there are, else Debian's.
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

# The web build's libraries come from Debian's source packages (apt-get source), which need a
# deb-src entry for bookworm main. Added once; the update below (or the next one) reads it.
src_list=/etc/apt/sources.list.d/haulroad-src.sources
needs_src_update=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    src_entry="Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
    if [[ "$(id -u)" -eq 0 ]]; then
        printf '%s\n' "$src_entry" >"$src_list"
    elif command -v sudo >/dev/null 2>&1; then
        printf '%s\n' "$src_entry" | sudo tee "$src_list" >/dev/null
    else
        echo "setup: add a deb-src entry for bookworm main as root (the web build needs it)" >&2
    fi
    needs_src_update=1
fi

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
    if [[ $needs_src_update -eq 1 ]]; then
        echo "setup: reading the source package lists"
        if [[ "$(id -u)" -eq 0 ]]; then
            env DEBIAN_FRONTEND=noninteractive apt-get update
        else
            sudo env DEBIAN_FRONTEND=noninteractive apt-get update
        fi
    fi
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
