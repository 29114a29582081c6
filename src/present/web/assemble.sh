#!/usr/bin/env bash
# Puts the page together in OUT from the browser build in BUILD: index.html and the program's
# .js, .wasm and .data under names that carry the version and a hash of their contents, so a
# browser holding an old build in its cache never mixes its files with a new one.
# Usage: assemble.sh BUILD OUT VERSION
set -euo pipefail
build="$1"
out="$2"
version="$3"
here="$(cd "$(dirname "$0")" && pwd)"
page="$build/page"
for f in haulroad-web.js haulroad-web.wasm haulroad-web.data; do
    [[ -f "$page/$f" ]] || { echo "assemble: $page/$f is missing" >&2; exit 1; }
done
hash="$(cat "$page/haulroad-web.js" "$page/haulroad-web.wasm" "$page/haulroad-web.data" | sha256sum | cut -c1-10)"
base="haulroad-$version-$hash"
mkdir -p "$out"
# Files of earlier builds go: only what index.html names is served.
find "$out" -maxdepth 1 -name 'haulroad-*' ! -name "$base.*" -delete
for ext in js wasm data; do cp "$page/haulroad-web.$ext" "$out/$base.$ext"; done
sed -e "s/@JS@/$base.js/; s/@WASM@/$base.wasm/; s/@DATA@/$base.data/" "$here/index.html" >"$out/index.html"
echo "assemble: $out/index.html with $base.{js,wasm,data}"
