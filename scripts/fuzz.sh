#!/usr/bin/env bash
# Builds the fuzz targets (clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer;
# CMake preset "fuzz") and runs each for SECONDS (default 60), starting from its committed seeds
# in fuzz/corpus/TARGET (and its dictionary, fuzz/scenario.dict or fuzz/toml.dict, where it reads
# those files). New inputs go to build/fuzz/corpus/TARGET, so the committed seeds stay as they are;
# a crashing input is kept in build/fuzz/crashes/TARGET/ and stops the script.
#
#   scripts/fuzz.sh                  # each target 60 s
#   scripts/fuzz.sh 3600             # each target an hour
#   scripts/fuzz.sh --budget 180     # 180 s in all, shared evenly by the targets (CI's fuzz stage)
#   scripts/fuzz.sh 0 -runs=1000000  # each target until a million inputs; more libFuzzer flags follow
#   scripts/fuzz.sh --faults         # the fault injection under the prefs store over every N
#
# Timed runs (CI's) take inputs up to 64 kB. A run with SECONDS 0 (to a number of inputs) takes
# inputs past the 4 MB that scripts and content files may have, so both sides of those limits are
# reached, and fails an input that asks for more than 1 GB at once (-malloc_limit_mb).
#
# --faults builds the sanitize preset and runs the fault-injection tests (the store alone and the
# game's play) with HAULROAD_FAULTS=all, in HAULROAD_FAULT_JOBS processes (default 4), each trying
# its share of the N; each prints what it tried, the faults hit and the outcomes.
#
# FUZZ_TARGETS="settings_loader" limits the run to the targets named. Each target's output goes to
# build/fuzz/TARGET.log: only its final counts are printed, the last 200 lines when it fails, and
# all of it with FUZZ_VERBOSE=1.
#
# A long run of scenario_parser may end, after its final stats and with exit status 0, with
# "LLVM ERROR: IO failure on output stream: Broken pipe / pure virtual method called". That is
# llvm-symbolizer, the sanitizer's helper process, not the target: some of the parser's demangled
# function names (variant visitors) are longer than the sanitizer's reply buffer ("Symbolizer
# buffer too small" beside a NEW_FUNC line), the unread rest stays in the pipe, and the helper
# fails writing it once the fuzzer has exited. The run's result is the fuzzer's exit status.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets="scenario_parser scenario_run content_loader pack_vs_toml settings_loader content_pack prefs_store wav_header audio_decode"
targets=(${FUZZ_TARGETS:-$all_targets})

if [[ "${1:-}" == --faults ]]; then
    cmake --preset sanitize >/dev/null
    cmake --build --preset sanitize -j"${HAULROAD_JOBS:-4}" --target test_app test_services
    export HAULROAD_FAULTS=all SDL_AUDIODRIVER=dummy
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
    jobs="${HAULROAD_FAULT_JOBS:-4}"
    mkdir -p build/fuzz/faults
    # The stores' scratch files in memory where the system has it: each play commits and syncs
    # its store a few hundred times, and on a busy disk the syncs, not the play, took the time
    # (a tenth of a second of work per play took one to two). Nothing the shim sees differs.
    scratch="$PWD/build/fuzz/faults"
    if [[ -z "${HAULROAD_FUZZ_TMP:-}" && -d /dev/shm && -w /dev/shm ]]; then
        scratch=$(mktemp -d /dev/shm/haulroad-faults-XXXXXX)
        trap 'rm -rf "$scratch"' EXIT
    elif [[ -n "${HAULROAD_FUZZ_TMP:-}" ]]; then
        scratch="$HAULROAD_FUZZ_TMP"
    fi
    start=$SECONDS
    echo "== faults: the store alone, every N"
    HAULROAD_TEST_TMP="$scratch/store" build/sanitize/tests/test_services --gtest_filter='PrefsStoreFaults.*' >build/fuzz/faults/store.log 2>&1 ||
        { tail -n 100 build/fuzz/faults/store.log; echo "== faults failed; see build/fuzz/faults/store.log"; exit 1; }
    grep -E ' N tried' build/fuzz/faults/store.log || true
    echo "== faults: the game's play, every N, in $jobs processes"
    pids=()
    for ((i = 0; i < jobs; ++i)); do
        HAULROAD_TEST_TMP="$scratch/tmp-$i" HAULROAD_FAULT_SHARD="$i/$jobs" \
            build/sanitize/tests/test_app --gtest_filter='FaultInjection.Failed*' >"build/fuzz/faults/play-$i.log" 2>&1 &
        pids+=($!)
    done
    failed=0
    for ((i = 0; i < jobs; ++i)); do
        wait "${pids[$i]}" || failed=1
        grep -E ' N tried' "build/fuzz/faults/play-$i.log" | sed "s/^/[$i\/$jobs] /" || true
    done
    rm -rf "$scratch"/tmp-* "$scratch/store"
    if [[ $failed != 0 ]]; then
        echo "== faults failed; each share's output is in build/fuzz/faults/play-*.log"
        exit 1
    fi
    echo "== faults: nothing told was lost ($((SECONDS - start)) s)"
    exit 0
fi

if [[ "${1:-}" == --budget ]]; then
    count=${#targets[@]}
    seconds=$(( ${2:-180} / count ))
    (( seconds > 0 )) || seconds=1
    shift 2 || shift
else
    seconds="${1:-60}"
    shift || true
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${HAULROAD_JOBS:-$(nproc)}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export SDL_AUDIODRIVER=dummy
for t in "${targets[@]}"; do
    work="build/fuzz/corpus/$t"
    crashes="build/fuzz/crashes/$t"
    mkdir -p "$work" "$crashes"
    limit=(-max_len=65536)
    if [[ "$seconds" != 0 ]]; then
        limit+=(-max_total_time="$seconds")
    else
        # Past the 4 MB limits of scripts and content files, so both sides of them are reached.
        limit=(-max_len=$((4 * 1024 * 1024 + 4096)) -malloc_limit_mb=1024)
    fi
    dict=()
    case "$t" in
        scenario_parser | scenario_run) dict=(-dict=fuzz/scenario.dict) ;;
        content_loader | pack_vs_toml | settings_loader) dict=(-dict=fuzz/toml.dict) ;;
    esac
    [[ "$seconds" != 0 ]] && echo "== fuzz $t for $seconds s" || echo "== fuzz $t"
    # -timeout: one input taking 10 s is a hang.
    # The fuzzer's own output (thousands of lines of progress and dictionary) goes to a log; it is
    # printed only when the target fails, and only its final stats otherwise.
    log="build/fuzz/$t.log"
    if ! "build/fuzz/bin/fuzz_$t" "${limit[@]}" "${dict[@]}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$@" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
        tail -n 200 "$log"
        echo "== fuzz $t failed; its whole output is in $log, the input in $crashes/"
        exit 1
    fi
    if [[ -n "${FUZZ_VERBOSE:-}" ]]; then cat "$log"; else grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|^Done ' "$log" || true; fi
done
echo "== fuzz: no target crashed"
