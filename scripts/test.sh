#!/bin/bash
# Checks the formatting, builds the presets and runs all their tests: the native tests, the tests
# where threads meet under ThreadSanitizer, the checks of the DLL and, where Wine is installed,
# the plug-in inside a real Win32 process; and each fuzz target over its seed corpus and a short,
# fixed number of inputs. Exits non-zero on any failure, after printing every summary.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

dotmq_setup || exit 1

# Every tracked C++ file must be as the project's .clang-format lays it out.
mapfile -t sources < <(git ls-files '*.h' '*.cpp')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "test: files differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi

for preset in native tsan win32 fuzz; do
    dotmq_build "$preset" || {
        echo "test: the $preset build failed" >&2
        exit 1
    }
done

status=0
summaries=""
# ctest LOG ARGS...: one ctest run, its output shown and kept in LOG; its status is ctest's.
run_ctest() {
    local log=$1
    shift
    ctest "$@" 2>&1 | tee "$log"
    return "${PIPESTATUS[0]}"
}
for preset in native tsan win32 fuzz; do
    log="build/$preset/ctest.log"
    if [ "$preset" != win32 ]; then
        run_ctest "$log" --preset "$preset" -j"$dotmq_jobs" || status=1
        summaries+="$preset: $(grep -E 'tests passed|tests failed' "$log" | tail -1)"$'\n'
        continue
    fi
    # Every test runs once, but those labelled "screen" (they read the session's screen, which
    # the session itself may cover, as when Wine maps a helper window of its own) get a second
    # run after a failed first one; a failure on both runs fails the suite, and every retry is
    # named in the summary.
    run_ctest "$log" --preset win32 -j"$dotmq_jobs" -LE screen || status=1
    screen_log="build/win32/ctest-screen.log"
    run_ctest "$screen_log" --preset win32 -j"$dotmq_jobs" -L screen --repeat until-pass:2 ||
        status=1
    summaries+="win32: $(grep -E 'tests passed|tests failed' "$log" | tail -1)"$'\n'
    summaries+="win32, reading the screen: $(grep -E 'tests passed|tests failed' "$screen_log" |
        tail -1)"$'\n'
    # A failed attempt shows as a result line with "***"; with --repeat the test then runs again.
    retried=$(sed -nE 's/^ *([0-9]+\/[0-9]+ )?Test +#[0-9]+: ([^ ]+) .*\*\*\*.*/\2/p' "$screen_log" |
        sort -u)
    for name in $retried; do
        summaries+="win32: $name failed a run and was run again"$'\n'
    done
done
echo
echo "Summary"
printf '%s' "$summaries"
exit $status
