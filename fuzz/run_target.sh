#!/bin/bash
# Runs one fuzz target over its seed corpus and then a fixed number of mutated inputs, with a
# fixed seed, so a run is repeatable. New inputs and any reproducer land in the work folder,
# never in the checked-in corpus.
#   run_target.sh TARGET FUZZ_DIR RUNS WORK_DIR
set -euo pipefail
target=$1 fuzz_dir=$2 runs=$3 work=$4
name=$(basename "$target")
corpus="$fuzz_dir/corpus/$name"
scratch="$work/$name"
rm -rf "$scratch"
mkdir -p "$scratch/new" "$scratch/artifacts"
options=(-runs="$runs" -seed=1 -max_len=4096 -artifact_prefix="$scratch/artifacts/")
[ -f "$fuzz_dir/$name.dict" ] && options+=(-dict="$fuzz_dir/$name.dict")
# A target's own options (one a line, # for a comment) come last, so they win.
[ -f "$fuzz_dir/$name.options" ] &&
    mapfile -t -O ${#options[@]} options < <(grep -v -e '^#' -e '^$' "$fuzz_dir/$name.options")
if ! "$target" "${options[@]}" "$scratch/new" "$corpus"; then
    echo "$name: a reproducer is in $scratch/artifacts/; once mended, add it to $corpus/" >&2
    exit 1
fi
