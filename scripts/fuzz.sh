#!/bin/bash
# Runs the fuzz targets for as long as asked, each from its checked-in seed corpus.
#
#   scripts/fuzz.sh [-t SECONDS] [-j JOBS] [--merge] [TARGET...]
#
# -t: seconds per target (default 60); -j: parallel fuzzing jobs per target (default 1);
# --merge: afterwards, add the inputs that reach new code to the checked-in corpus (minimised).
# With no TARGET every target runs. New inputs collect in build/fuzz/work/<target>/; a
# reproducer lands in build/fuzz/artifacts/<target>/ and stops that target. Once the fault is
# mended, copy the reproducer into fuzz/corpus/<target>/ under a name that says what it does,
# so the test run tries it every time.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

seconds=60
jobs=1
merge=false
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        -t) seconds=$2; shift 2 ;;
        -j) jobs=$2; shift 2 ;;
        --merge) merge=true; shift ;;
        -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done

dotmq_setup
dotmq_build -q fuzz
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/*_fuzz.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

status=0
for name in "${targets[@]}"; do
    binary="$PWD/build/fuzz/fuzz/$name"
    corpus="$PWD/fuzz/corpus/$name"
    work="$PWD/build/fuzz/work/$name"
    artifacts="$PWD/build/fuzz/artifacts/$name"
    mkdir -p "$work" "$artifacts"
    # The target's own options (fuzz/<target>.options, one a line) after the defaults win.
    limits=(-max_len=4096)
    [ -f "fuzz/$name.options" ] &&
        mapfile -t -O 1 limits < <(grep -v -e "^#" -e "^$" "fuzz/$name.options")
    options=(-max_total_time="$seconds" "${limits[@]}" -artifact_prefix="$artifacts/")
    [ -f "fuzz/$name.dict" ] && options+=(-dict="$PWD/fuzz/$name.dict")
    [ "$jobs" -gt 1 ] && options+=(-jobs="$jobs" -workers="$jobs")
    echo "fuzz: $name for ${seconds}s"
    # From the artifacts folder, where parallel jobs leave their logs.
    if ! (cd "$artifacts" && "$binary" "${options[@]}" "$work" "$corpus"); then
        echo "fuzz: $name found a fault; the reproducer is in $artifacts/" >&2
        status=1
        continue
    fi
    if $merge; then
        "$binary" -merge=1 -use_counters=0 "${limits[@]}" "$corpus" "$work"
    fi
done
exit $status
