#!/bin/sh
# `play --record`: tests/window/record.scn plays levels in the window with the window's own input
# (clicks, the mouse and a finger on the on-screen controls, a drag, the back key, the keys' axes),
# records the session, and `haulroad sim` replays the record to the same game events and the same
# final store. Then the record broken on purpose (its clicks dropped, its back actions dropped)
# must fail, and a link planted at the record's name is replaced, never written through.
# Usage: record-replay.sh HAULROAD-PLAY HAULROAD XVFB-RUN SCRATCH-DIR SOURCE-DIR
set -u
play=$1 sim=$2 xvfb=$3 scratch=$4 source=$5
rm -rf "$scratch" && mkdir -p "$scratch/storage"
settings="$source/config/settings.toml"
failed=0
fail() { echo "FAIL $*"; failed=1; }

echo "kept" > "$scratch/elsewhere.txt"
ln -s "$scratch/elsewhere.txt" "$scratch/session.scn"
env SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 "$xvfb" -a -s "-screen 0 800x600x24" "$play" --size 640x360 \
    --script "$source/tests/window/record.scn" --record "$scratch/session.scn" --prefs "$scratch/played.db" \
    --storage "$scratch/storage" --settings "$settings" >"$scratch/play.out" 2>&1 ||
    { fail "the played session: exit $?"; cat "$scratch/play.out"; exit 1; }
[ -L "$scratch/session.scn" ] && fail "the record was written through the link at its name"
[ "$(cat "$scratch/elsewhere.txt")" = kept ] || fail "the file the link pointed at was changed"
grep -q "^# .*--storage $scratch/storage --settings $settings" "$scratch/session.scn" ||
    fail "the record does not note the options its replay needs"
for step in "^pref Game_Coins int 1500$" "^clock " "^network lan$" "^ads first fill$" "^boot$" \
    "^click Canvas/Hud/DriveButton$" "^click Canvas/VehicleSelectionPannel/BuyDlg/YesButton$" "^hold .* Vertical 1.0$" \
    "^hold .* Horizontal -1.0 Vertical 1.0$" "^touch 0 began " "^touch 0 ended " "^axis \"Mouse X\" " "^back$" \
    "^expect order game \"level started: summer 1\" " "^expect pref Vehicle1 0$"; do
    grep -q -- "$step" "$scratch/session.scn" || fail "the record has no line like '$step'"
done

# The replay: the record checks itself (its game lines in order, its final store), and besides it
# the replay's game lines are exactly the played ones and its store is the played store.
"$sim" sim --prefs "$scratch/replayed.db" --settings "$settings" --storage "$scratch/storage" --verbose \
    "$scratch/session.scn" >"$scratch/replay.out" 2>&1 ||
    { fail "the replay: exit $?"; grep -v '^    ' "$scratch/replay.out" | tail -20; }
grep '^expect order game ' "$scratch/session.scn" | sed 's/^expect order game "//; s/"$//; s/" "/\n/g' >"$scratch/played.game"
sed -n 's/^    \[game\] //p' "$scratch/replay.out" >"$scratch/replayed.game"
[ -s "$scratch/played.game" ] || fail "the played session has no game lines"
cmp -s "$scratch/played.game" "$scratch/replayed.game" ||
    { fail "the replay's game lines differ:"; diff "$scratch/played.game" "$scratch/replayed.game"; }
"$sim" prefs --prefs "$scratch/played.db" list >"$scratch/played.store" 2>&1
"$sim" prefs --prefs "$scratch/replayed.db" list >"$scratch/replayed.store" 2>&1
[ -s "$scratch/played.store" ] || fail "the played store is empty"
cmp -s "$scratch/played.store" "$scratch/replayed.store" ||
    { fail "the replayed store differs:"; diff "$scratch/played.store" "$scratch/replayed.store"; }

# Broken on purpose, the replay must notice. (A drag turns the camera only, which neither the
# game's events nor the store show: its touches are checked above to be in the record.)
broken() {
    name=$1 pattern=$2
    grep -v -- "$pattern" "$scratch/session.scn" >"$scratch/broken.scn"
    "$sim" sim --settings "$settings" --storage "$scratch/storage" "$scratch/broken.scn" >"$scratch/broken.out" 2>&1
    rc=$?
    # 1: a step failed (an expectation of what the session did), not a script that cannot run.
    if [ "$rc" -ne 1 ]; then
        fail "the record without $name: exit $rc (want 1)"
        tail -5 "$scratch/broken.out"
    else
        echo "ok   the record without $name fails: $(grep -m1 'broken.scn:' "$scratch/broken.out")"
    fi
}
broken "its clicks" "^click "
broken "its back actions" "^back$"
broken "its held axes" "^hold "
exit $failed
