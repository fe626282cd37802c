#!/bin/bash
# dotmq-frames as a user runs it: arguments out of range and songs with no sound in them give
# one line and exit status 2, and leave no frame file behind.
#
#   frames_cli.sh DOTMQ_FRAMES WORKDIR
set -u
frames=$1 work=$2

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

rm -rf "$work" && mkdir -p "$work" || { echo "FAIL: cannot make $work"; exit 1; }
cd "$work" || exit 1
sox -n -r 44100 -c 2 -b 16 tone.wav synth 1 sine 440 2>/dev/null || { echo "FAIL: sox"; exit 1; }
sox -n -r 44100 -c 2 -b 16 zero.wav trim 0 0 2>/dev/null || { echo "FAIL: sox"; exit 1; }

# (what is wrong, arguments)
while IFS='|' read -r name args; do
    rm -f out.frames
    # shellcheck disable=SC2086
    "$frames" $args >out.txt 2>err.txt
    status=$?
    [ "$status" -eq 2 ] || fail "$name: exit status $status, not 2"
    [ "$(wc -l <err.txt)" -eq 1 ] || fail "$name: not one line: $(cat err.txt)"
    [ -e out.frames ] && fail "$name: a frame file was left behind"
done <<'CASES'
an interval of 0|tone.wav out.frames 0
a negative interval|tone.wav out.frames -5
an interval past 32 bits|tone.wav out.frames 99999999999
an interval that is not a number|tone.wav out.frames fast
a length of 0|tone.wav out.frames 15 0
a song without sound|zero.wav out.frames
a song that is not there|missing.wav out.frames
CASES

"$frames" tone.wav out.frames 15 >out.txt 2>err.txt || fail "a good song: $(cat err.txt)"
grep -q "^out.frames: 67 frames of 15 ms" out.txt || fail "a good song: $(cat out.txt)"

[ $failed -eq 0 ] && echo "PASSED: dotmq-frames on the command line"
exit $failed
