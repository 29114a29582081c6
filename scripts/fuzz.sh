#!/usr/bin/env bash
# Builds the fuzz targets (clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer;
# CMake preset "fuzz") and runs each for SECONDS (default 60), starting from its committed seeds
# in fuzz/corpus/TARGET. New inputs go to build/fuzz/corpus/TARGET, so the committed seeds stay as
# they are; a crashing input is kept in build/fuzz/crashes/TARGET/ and stops the script.
#
#   scripts/fuzz.sh             # each target 60 s
#   scripts/fuzz.sh 3600        # each target an hour
#   scripts/fuzz.sh 0 -runs=1000000     # each target until a million inputs; more libFuzzer flags follow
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

seconds="${1:-60}"
shift || true
targets=(${FUZZ_TARGETS:-scenario_parser content_loader settings_loader content_pack})

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${HAULROAD_JOBS:-$(nproc)}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export SDL_AUDIODRIVER=dummy
for t in "${targets[@]}"; do
    work="build/fuzz/corpus/$t"
    crashes="build/fuzz/crashes/$t"
    mkdir -p "$work" "$crashes"
    limit=()
    [[ "$seconds" != 0 ]] && limit=(-max_total_time="$seconds")
    echo "== fuzz $t${limit:+ for $seconds s}"
    # -timeout: one input taking 10 s is a hang; -max_len: inputs beyond 64 kB add nothing.
    # The fuzzer's own output (thousands of lines of progress and dictionary) goes to a log; it is
    # printed only when the target fails, and only its final stats otherwise.
    log="build/fuzz/$t.log"
    if ! "build/fuzz/bin/fuzz_$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$@" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
        tail -n 200 "$log"
        echo "== fuzz $t failed; its whole output is in $log, the input in $crashes/"
        exit 1
    fi
    if [[ -n "${FUZZ_VERBOSE:-}" ]]; then cat "$log"; else grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true; fi
done
echo "== fuzz: no target crashed"
