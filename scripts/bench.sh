#!/bin/bash
# Builds the bench preset (Release, no sanitizers) and runs every benchmark in bench/, one after
# the other so that they do not share the processor. Arguments go to each benchmark program,
# e.g. --benchmark_filter=Redraw.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

dotmq_setup
dotmq_build bench

status=0
for program in build/bench/bench/*_bench; do
    echo "== $(basename "$program")"
    "$program" "$@" || status=1
done
exit $status
