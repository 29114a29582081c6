#!/bin/sh
# Installs the build into a fresh prefix and runs the installed program: it must take its content
# and settings from PREFIX/share/haulroad, not from the tree it was built from.
#   installed.sh BUILD_DIR PREFIX
set -eu
build=$1
prefix=$2
unset HAULROAD_CONTENT_ROOT
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
prefix=$(cd "$prefix" && pwd)
bin=$prefix/bin/haulroad
share=$prefix/share/haulroad
fail() { echo "FAIL: $*"; exit 1; }

version=$("$bin" --version)
echo "$version"
echo "$version" | grep -q '^haulroad [0-9]' || fail "--version names no version"
echo "$version" | grep -qx "content root: $share (installed)" || fail "--version does not show the installed root"

"$bin" check || fail "check does not pass on the installed content"
"$bin" check | grep -q "^content root $share: no problems" || fail "check did not look at the installed root"

printf 'boot\nuntil-scene MainMenu 20\nexpect scene MainMenu\nexpect journal scene "active MainMenu"\n' |
    "$bin" sim - || fail "a short run of the installed game failed"

# The build's content pack lies beside the installed content, and the installed game reads it (a
# pack it cannot use is named in a log line that --verbose prints).
[ -f "$share/content.pack" ] || fail "no content pack beside the installed content"
out=$(printf 'boot\nuntil-scene MainMenu 20\n' | "$bin" sim --verbose - 2>&1) || fail "a verbose run failed: $out"
if echo "$out" | grep -q "content pack"; then fail "the installed content pack was not used: $out"; fi

# The override still wins over the installed layout.
HAULROAD_CONTENT_ROOT=/nowhere "$bin" --version | grep -qx "content root: /nowhere (HAULROAD_CONTENT_ROOT)" ||
    fail "HAULROAD_CONTENT_ROOT does not override the installed root"

# What the installed program reads is its own: spoil the installed copies and it must say so.
cp "$share/config/settings.toml" "$prefix/settings.toml"
echo "not toml [" > "$share/config/settings.toml"
if out=$(printf 'boot\n' | "$bin" sim - 2>&1); then fail "a spoilt installed settings file went unnoticed"; fi
echo "$out" | grep -q "$share/config/settings.toml" || fail "the settings read were not the installed ones: $out"
echo "not toml [" > "$share/content/content.toml"
if out=$("$bin" check 2>&1); then fail "a spoilt installed content index went unnoticed"; fi
echo "$out" | grep -q "^content root $share: " || fail "check did not report the installed root: $out"
# The pack no longer matches the index, so the game reads the files and stops on the problem.
status=0
out=$(printf 'boot\n' | "$bin" sim --verbose --settings "$prefix/settings.toml" - 2>&1) || status=$?
[ "$status" = 2 ] || fail "a run on the spoilt index exited $status, not 2: $out"
echo "$out" | grep -q "content pack $share/content.pack: out of date: content/content.toml changed" ||
    fail "the stale pack was not named: $out"
echo "installed program OK"
