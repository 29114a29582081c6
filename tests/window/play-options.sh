#!/bin/sh
# The window program's options that are settled before a window opens, and `--script -`: a table
# of cases, each the arguments, the script given on standard input (or none), whether it runs on a
# display, the exit status and a part of what standard error must say.
# Usage: play-options.sh HAULROAD-PLAY XVFB-RUN|"" SCRATCH-DIR SOURCE-DIR
set -u
play=$1 xvfb=$2 scratch=$3 source=$4
mkdir -p "$scratch"
printf 'boot\nframes 2\n' > "$scratch/two-frames.scn"
failed=0
# case NAME DISPLAY(yes|no) STDIN EXIT TEXT ARGS...
case_() {
    name=$1 display=$2 input=$3 want=$4 text=$5
    shift 5
    if [ "$display" = yes ]; then
        [ -n "$xvfb" ] || { echo "SKIP $name: no xvfb-run"; return; }
        printf "$input" | env SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 \
            "$xvfb" -a -s "-screen 0 800x600x24" "$play" --size 320x200 "$@" >"$scratch/out" 2>"$scratch/err"
    else
        printf "$input" | env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
            "$play" "$@" >"$scratch/out" 2>"$scratch/err"
    fi
    rc=$?
    if [ "$rc" -ne "$want" ] || ! grep -qF -- "$text" "$scratch/err" "$scratch/out"; then
        echo "FAIL $name: exit $rc (want $want), wanted '$text' in:"
        cat "$scratch/out" "$scratch/err"
        failed=1
    else
        echo "ok   $name"
    fi
}

case_ "a level that does not exist" no "" 2 "there is no level summer 16 (LevelsMode holds 15)" --level summer:16
case_ "a winter level beyond the mode" no "" 2 "there is no level winter 99 (TimeLapMode holds 15)" --level winter:99
case_ "level number 0" no "" 2 "the level number must be a whole number from 1, got '0'" --level winter:0
case_ "a mode that is none" no "" 2 "expected summer:N, winter:N or free, got 'autumn:1'" --level autumn:1
case_ "a level and a script" no "" 2 "--level and --script both say how the game starts" \
    --level summer:3 --script "$scratch/two-frames.scn"
case_ "a level plays on a scratch save" no "" 3 "--level plays on a scratch save" --level summer:3
case_ "a level with a save of its own" no "" 3 "no display" --level free --prefs "$scratch/save.db"
if grep -q "scratch save" "$scratch/err"; then echo "FAIL a save of its own was called a scratch save"; failed=1; fi
# A copy of the content whose [keys] names a key there is none of.
rm -rf "$scratch/root" && mkdir -p "$scratch/root" && cp -r "$source/content" "$source/assets" "$scratch/root/"
sed -i 's/^reload = \["F5"\]/reload = ["F55"]/' "$scratch/root/content/input.toml"
export HAULROAD_CONTENT_ROOT="$scratch/root"
case_ "a key that does not exist stops the start" no "" 2 "content/input.toml:" --level summer:3
unset HAULROAD_CONTENT_ROOT
grep -q "action 'reload': unknown key 'F55' (did you mean 'F5'?)" "$scratch/err" ||
    { echo "FAIL the unknown key without the nearest name:"; cat "$scratch/err"; failed=1; }
case_ "a script from standard input, read before the window" no 'boot\nhold 1 Vertcal 1\n' 2 \
    "<stdin>:2: hold: unknown axis 'Vertcal'" --script -
case_ "a script from standard input is played" yes 'boot\nframes 2\nexpect scene MainMenu\n' 0 "<stdin>: passed" \
    --script - --prefs "$scratch/stdin.db"
# --record: a refused place or a session a record cannot replay exits 2 before a window opens.
printf 'boot\nlevel summer 1\nframes 2\n' > "$scratch/level-step.scn"
printf 'frames 2\nboot\n' > "$scratch/frames-first.scn"
case_ "a record not named .scn" no "" 2 "--record names a file that does not end in .scn" --record "$scratch/out.txt"
case_ "a record in no folder" no "" 2 "which is not a folder" --record "$scratch/no-such-folder/out.scn"
mkdir -p "$scratch/folder.scn"
case_ "a record at a folder" no "" 2 "folder.scn is a folder" --record "$scratch/folder.scn"
case_ "a record and a level" no "" 2 "--record records a session from its start in the menu" \
    --record "$scratch/out.scn" --level summer:1
case_ "a recorded script that opens a level by its step" no "" 2 \
    "level-step.scn:2: --record: level summer 1 changes the game other than as a player does" \
    --record "$scratch/out.scn" --script "$scratch/level-step.scn"
case_ "a recorded script with frames before boot" no "" 2 "frames-first.scn:1: --record: frames 2 comes before" \
    --record "$scratch/out.scn" --script "$scratch/frames-first.scn"
[ -e "$scratch/out.scn" ] && { echo "FAIL a refused record was written"; failed=1; }
exit $failed
