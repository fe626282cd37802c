#!/bin/bash
# dotmq on the command line, as a user meets it: bad audio and a missing settings file give one
# line naming the file and exit status 2; in a terminal (tmux) the panel is drawn in place with
# the status lines beneath it, and Ctrl-C ends the preview with the terminal restored.
#
#   preview_cli.sh DOTMQ WORKDIR
set -u
dotmq=$1 work=$2

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

rm -rf "$work" && mkdir -p "$work" || { echo "FAIL: cannot make $work"; exit 1; }
cd "$work" || exit 1
sox -n -r 44100 -c 2 -b 16 good.wav synth 60 sine 440 2>/dev/null || { echo "FAIL: sox"; exit 1; }
: >empty.wav
printf 'this is a text, not sound\n' >text.mp3
head -c 2000 good.wav >cut.wav

# --- the program explains itself
[ "$("$dotmq" --version)" = "Dotmarquee v1.00" ] || fail "--version: $("$dotmq" --version 2>&1)"
for command in "" preview lint; do
    "$dotmq" $command --help >help.txt 2>&1 || fail "dotmq $command --help: status $?"
    grep -q "^Usage: .*dotmq $command" help.txt || fail "dotmq $command --help: $(head -3 help.txt)"
done
grep -q -- "--png" help.txt && fail "lint's help names preview's options"
"$dotmq" preview --help | grep -q -- "--at" || fail "preview's help does not name --at"

# --- bad audio and missing files: (arguments, what the one line must name)
expect_error() {
    local name=$1
    shift
    "$dotmq" preview --speed 0 --seconds 1 "$@" </dev/null >out.txt 2>err.txt
    local status=$?
    local lines
    lines=$(wc -l <err.txt)
    [ "$status" -eq 2 ] || fail "$*: exit status $status, not 2"
    [ "$lines" -eq 1 ] || fail "$*: $lines lines on standard error, not 1: $(cat err.txt)"
    grep -q "^dotmq: .*$name" err.txt || fail "$*: the line does not name $name: $(cat err.txt)"
    [ -s out.txt ] && fail "$*: something was drawn: $(head -3 out.txt)"
    echo "ok: $* -> $(cat err.txt)"
}
expect_error empty.wav empty.wav
expect_error text.mp3 text.mp3
expect_error cut.wav cut.wav
expect_error missing.wav missing.wav
expect_error missing.wav good.wav missing.wav
expect_error nowhere.ini --ini nowhere.ini good.wav

# --- speeds that mean nothing are refused, not run at some other pace
for speed in 1e-300 0.001 -1 1e300 inf nan fast; do
    "$dotmq" preview --speed "$speed" --seconds 1 good.wav </dev/null >out.txt 2>err.txt
    status=$?
    [ "$status" -eq 2 ] || fail "--speed $speed: exit status $status, not 2"
    grep -q "^dotmq: .*not a speed" err.txt || fail "--speed $speed: $(cat err.txt)"
done

# --- not a terminal: the panel's text once a second, from the first step after Init (the
# banner holds it up for about two seconds while the player plays on), the playlist going on
sox -n -r 22050 -c 1 -b 16 short.wav synth 3.5 sine 300 2>/dev/null
"$dotmq" preview --speed 0 short.wav good.wav --seconds 6 >text.txt 2>err.txt ||
    fail "the text preview: status $?: $(cat err.txt)"
[ "$(grep -c '^|' text.txt)" = 20 ] || fail "not 5 seconds of 4 lines each: $(cat text.txt)"
grep -q '^0:02 / 0:04 .*\[1/2\] short$' text.txt || fail "the first track at 2 s: $(cat text.txt)"
grep -q '^0:02 / 1:00 .*\[2/2\] good$' text.txt || fail "the second track at 6 s: $(cat text.txt)"

# --- pictures: one per --at, the time in the name; the window's size for the 40 x 4 default
"$dotmq" preview --speed 0 --png panel.png --at 2 --at 0.5 good.wav --seconds 3 >/dev/null ||
    fail "the pictures: status $?"
for name in panel-0.5s.png panel-2s.png; do
    [ "$(file -b "$name" | cut -d, -f1-2)" = "PNG image data, 243 x 39" ] ||
        fail "$name: $(file -b "$name" 2>&1)"
done
"$dotmq" preview --speed 0 --png zoomed.png --zoom 3 good.wav --seconds 1 >/dev/null
[ "$(file -b zoomed.png | cut -d, -f1-2)" = "PNG image data, 643 x 103" ] ||
    fail "zoomed.png: $(file -b zoomed.png 2>&1)"

# --- the same moment looks the same at any pace: a spectrum on the LCD at 2.5 s, as fast as
# possible and at 4 x real time
printf '[Vis]\nSpectrumX=0\nSpectrumY=2\nSpectrumWidth=40\nSpectrumHeight=2\n' >spectrum.ini
sox -n -r 44100 -c 2 -b 16 sweep.wav synth 4 sine 100-8000 2>/dev/null
"$dotmq" preview --ini spectrum.ini --speed 0 --png fast.png --at 2.5 sweep.wav >/dev/null &&
    "$dotmq" preview --ini spectrum.ini --speed 4 --png paced.png --at 2.5 sweep.wav \
        --seconds 3 >/dev/null || fail "the spectrum pictures: status $?"
cmp -s fast.png paced.png || fail "the picture at 2.5 s differs between speed 0 and speed 4"
[ "$(stat -c %s fast.png)" -gt 0 ] && ! cmp -s fast.png panel-0.5s.png ||
    fail "the spectrum picture shows no spectrum"

# --- the terminal: 40 x 4 panel of 2 x 2 dots a cell is 121 x 19 cells, status 2 lines
# A tmux server of this test's own, so no other session is touched.
session="dotmq-preview-test-$$"
tmux() { command tmux -L "$session" "$@"; }
trap 'tmux kill-server 2>/dev/null' EXIT
tmux new-session -d -s "$session" -x 130 -y 30 \
    "env TERM=xterm-256color COLORTERM=truecolor '$dotmq' preview --seconds 50 good.wav; \
     echo EXIT=\$?; sleep 30" || { echo "FAIL: tmux"; exit 1; }
# The start-up banner first: "Dotmarquee" from column 15 of line 0 and the credit line from
# column 13 of line 1. Cell column c starts at dot 1 + 6c of the drawing (after the margin), so
# in terminal column (1 + 6c) / 2; line 0's top dot row is the lower half of terminal row 0,
# line 1's the upper half of row 5 (dot row 1 + 9).
first_lit() { printf '%s\n' "$1" | sed -n "$2p" | sed 's/[^ ].*//' | wc -L; }
banner=""
for _ in $(seq 1 100); do
    banner=$(tmux capture-pane -p -t "$session")
    [ -n "$(printf '%s\n' "$banner" | sed -n 1p | tr -d ' ')" ] && break
    sleep 0.02
done
[ "$(first_lit "$banner" 1)" = 45 ] || fail "the banner's name is not at column 15:
$banner"
[ "$(first_lit "$banner" 6)" = 39 ] || fail "the banner's credit line is not at column 13"
[ -z "$(printf '%s\n' "$banner" | sed -n 5p | tr -d ' ')" ] || fail "the gap between lines 0 and 1 is not blank"

screen=""
for _ in $(seq 1 100); do
    screen=$(tmux capture-pane -p -t "$session")
    printf '%s\n' "$screen" | grep -q '^0:0[2-9] / 1:00' && break
    sleep 0.1
done
status_row=$(printf '%s\n' "$screen" | grep -n '^\[1/1\] good' | cut -d: -f1)
time_row=$(printf '%s\n' "$screen" | grep -n '^0:0[0-9] / 1:00 \[#*\.*\]' | cut -d: -f1)
[ "$status_row" = 20 ] || fail "the track line is on row ${status_row:-none}, not 20:
$screen"
[ "$time_row" = 21 ] || fail "the time line is on row ${time_row:-none}, not 21"
bar=$(printf '%s\n' "$screen" | sed -n 21p | sed 's/ *$//')
[ "${#bar}" = 121 ] || fail "the time line is ${#bar} wide, not the panel's 121"
[ "$(tmux display -p -t "$session" '#{cursor_flag}')" = 0 ] || fail "the cursor shows while drawing"
# The panel's rows carry its colours: the pale green behind every cell.
tmux capture-pane -p -e -t "$session" | sed -n 1p | grep -q '48;2;209;222;189' ||
    fail "the panel's first row is not on the panel colour"

tmux send-keys -t "$session" C-c
for _ in $(seq 1 50); do
    tmux capture-pane -p -t "$session" | grep -q 'EXIT=[0-9]*$' && break
    sleep 0.1
done
after=$(tmux capture-pane -p -e -t "$session")
printf '%s\n' "$after" | grep -q 'EXIT=0$' || fail "Ctrl-C did not end the preview cleanly:
$after"
[ "$(tmux display -p -t "$session" '#{cursor_flag}')" = 1 ] || fail "the cursor stays hidden"
# Attributes reset: the line after the preview carries no colour.
printf '%s\n' "$after" | grep 'EXIT=' | grep -q $'\x1b\[' && fail "attributes not reset"
tmux kill-session -t "$session" 2>/dev/null

# --- a terminal too small: one line, nothing drawn, the terminal as it was
tmux new-session -d -s "small" -x 80 -y 24 \
    "'$dotmq' preview --seconds 5 good.wav 2>err.txt; echo EXIT=\$?; sleep 30"
for _ in $(seq 1 50); do
    tmux capture-pane -p -t "small" | grep -q 'EXIT=[0-9]*$' && break
    sleep 0.1
done
tmux capture-pane -p -t "small" | grep -q 'EXIT=2$' || fail "a small terminal: not status 2"
grep -q '^dotmq: the terminal is 80 x 24; this panel needs 121 x 21$' err.txt ||
    fail "a small terminal: $(cat err.txt)"
[ "$(tmux display -p -t "small" '#{cursor_flag}')" = 1 ] || fail "a small terminal: no cursor"
tmux kill-session -t "small" 2>/dev/null

[ $failed -eq 0 ] && echo "PASSED: dotmq on the command line"
exit $failed
