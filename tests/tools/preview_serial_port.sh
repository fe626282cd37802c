#!/bin/bash
# dotmq preview --module serial --port DEVICE drives a real serial panel: here the emulated module
# of dotmq-serial-panel behind a pseudo-terminal, opened through the native serial port layer.
# The module must show the banner, then the layout, and be cleared at the end; ShowInit names the
# device driven, not the file's Port. A --port without the serial module, and a --port at
# anything that is no serial port, is refused with one line naming it, before anything plays.
#
#   preview_serial_port.sh DOTMQ SERIAL_PANEL WORKDIR
set -u
dotmq=$1 panel=$2 work=$3

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
cd "$work" || exit 1
sox -n -r 44100 -c 2 -b 16 tone.wav synth 6 sine 440 2>/dev/null || fail "sox"
printf '[Panel]\nColumns=16\nLines=2\n[Serial]\nPort=COM4\nBaud=38400\nShowInit=1\n[PlayStaticItems]\nitem1text=On the wire\nitem1x=0\nitem1y=1\n' > serial.ini

"$panel" --link "$work/tty" --log screens.txt --columns 16 --lines 2 --snapshot-ms 20 > panel.txt 2>&1 &
bridge=$!
for _ in $(seq 50); do
    [ -L tty ] && break
    sleep 0.1
done
[ -L tty ] || fail "dotmq-serial-panel made no terminal"
"$dotmq" preview --module serial --port "$work/tty" --ini serial.ini --seconds 3 --text tone.wav \
    > preview.txt 2>&1
status=$?
sleep 0.2
kill "$bridge"
wait "$bridge"
cat preview.txt
[ $status -eq 0 ] || fail "the preview ended with $status"
grep -q -x -e '   Dotmarquee   ' screens.txt || fail "the banner never reached the panel"
grep -q -x -e 'On the wire     ' screens.txt || fail "the layout never reached the panel"
# What the preview shows is what it sent the panel.
grep -q -x -e '|On the wire     |' preview.txt || fail "the preview did not show what it sent"
[ "$(sed -n '/^== at exit$/,$p' screens.txt | tail -n +2)" = "$(printf '%16s\n%16s' '' '')" ] ||
    fail "the panel was not cleared at the end"

grep -q -x -F "Serial LCD Initialize Result: Serial LCD on $work/tty at 38400 baud." preview.txt ||
    fail "ShowInit did not name the device driven"

: > plain && mkdir folder && mkfifo fifo || fail "cannot make the ports that are none"
for port in "$work/missing" plain folder /dev/null fifo ""; do
    "$dotmq" preview --module serial --port "$port" --ini serial.ini --seconds 3 --text tone.wav \
        > refused.txt 2>&1
    status=$?
    [ $status -eq 2 ] || fail "--port \"$port\" ended with $status"
    [ "$(wc -l < refused.txt)" -eq 1 ] &&
        grep -q -e "^dotmq: the serial port \"$port\" cannot be opened: ." refused.txt ||
        fail "--port \"$port\": $(cat refused.txt)"
done
grep -q -e "No such file" refused.txt || fail "the reason of --port \"\": $(cat refused.txt)"

"$dotmq" preview --module lcd --port "$work/tty" tone.wav > refused.txt 2>&1
[ $? -eq 2 ] && grep -q -e "--port drives a serial panel" refused.txt ||
    fail "--port without the serial module: $(cat refused.txt)"
echo "PASSED"
