#!/bin/bash
# Checks the formatting, builds the presets and runs all their tests: the native tests, the tests
# where threads meet under ThreadSanitizer, the checks of the DLL and, where Wine is installed,
# the plug-in inside a real Win32 process; and each fuzz target over its seed corpus and a short,
# fixed number of inputs. Exits non-zero on any failure, after printing every summary.
set -uo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh || exit 1

# Every tracked C++ file must be as the project's .clang-format lays it out.
mapfile -t sources < <(git ls-files '*.h' '*.cpp')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "test: files differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi

jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
for preset in native tsan win32 fuzz; do
    { cmake --preset "$preset" && cmake --build --preset "$preset" -j"$jobs"; } || {
        echo "test: the $preset build failed" >&2
        exit 1
    }
done

status=0
summaries=""
for preset in native tsan win32 fuzz; do
    log="build/$preset/ctest.log"
    # Under Wine a test that reads the screen or counts the process's objects can be disturbed
    # by the session itself (Wine starting a helper window in the process); such a test gets a
    # second run, and a failure on both runs fails the suite.
    retry=()
    [ "$preset" = win32 ] && retry=(--repeat until-pass:2)
    ctest --preset "$preset" -j"$jobs" "${retry[@]}" 2>&1 | tee "$log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
    summaries+="$preset: $(grep -E 'tests passed|tests failed' "$log" | tail -1)"$'\n'
done
echo
echo "Summary"
printf '%s' "$summaries"
exit $status
