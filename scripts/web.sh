#!/usr/bin/env bash
# The game in the browser: installs what is missing, builds the libraries (cached), the WebAssembly
# programs and build/web/ (the page, its versioned .js, .wasm and data files), then serves
# build/web/ with a plain static server and prints the address.
# Usage: scripts/web.sh [--host ADDR] [--port N]   build and serve (default 127.0.0.1:8080)
#        scripts/web.sh --build                    build only
# docs/web.md describes the page, its files and its options.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

host=127.0.0.1
port=8080
serve=1
while [[ $# -gt 0 ]]; do
    case "$1" in
    --host) host="${2:?--host needs an address}"; shift 2 ;;
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --build) serve=0; shift ;;
    -h | --help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
    echo "web.sh: --port takes a number from 1 to 65535, not '$port'" >&2
    exit 2
fi

scripts/setup.sh
# emcc's JavaScript optimiser needs Debian's acorn, which node finds only through NODE_PATH.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
jobs="${HAULROAD_JOBS:-6}"
export HAULROAD_JOBS="$jobs"

scripts/web_libs.sh "$root/build/web-libs"

version="$(sed -n 's/^project(haulroad VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
echo "== web: configure and build (version $version)"
# Warnings are shown, not errors: this build's clang warns about things the desktop's gcc does not,
# and a change that builds clean on the desktop should not stop the tests here.
emcmake cmake -S src/present/web -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DHAULROAD_WEB_LIBS="$root/build/web-libs" -DHAULROAD_WEB_VERSION="$version" >/dev/null
cmake --build build/web-build -j"$jobs"

if [[ -f src/present/web/assemble.sh ]]; then
    bash src/present/web/assemble.sh "$root/build/web-build" "$root/build/web" "$version"
fi
[[ $serve -eq 1 ]] || exit 0

if [[ ! -f build/web/index.html ]]; then
    echo "web.sh: build/web/index.html was not made" >&2
    exit 1
fi
echo "== web: serving build/web at http://$host:$port/ (Ctrl-C stops it)"
exec node scripts/web_serve.mjs "$root/build/web" "$host" "$port"
