#!/bin/bash
# dotmq on the command line, as a user meets it: bad audio, a missing settings file, pictures
# the run cannot reach and a run that would never end give one line naming what is wrong and exit
# status 2; in a terminal (tmux) the panel is drawn in place with
# the status lines beneath it, and Ctrl-C ends the preview with the terminal restored.
#
#   preview_cli.sh DOTMQ WORKDIR PNG_CHECK
set -u
dotmq=$1 work=$2 png_check=$3
examples=$(cd "$(dirname "$0")/../../examples" && pwd)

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
sox -n -r 44100 -c 2 song.ogg synth 3 sine 440 2>/dev/null && head -c 1000 song.ogg >cut.ogg
sox -n -r 22050 -c 1 -b 16 short.wav synth 3.5 sine 300 2>/dev/null

# --- the program explains itself
[ "$("$dotmq" --version)" = "Dotmarquee v1.00" ] || fail "--version: $("$dotmq" --version 2>&1)"
for command in "" preview lint; do
    "$dotmq" $command --help >help.txt 2>&1 || fail "dotmq $command --help: status $?"
    grep -q "^Usage: .*dotmq $command" help.txt || fail "dotmq $command --help: $(head -3 help.txt)"
done
grep -q -- "--png" help.txt && fail "lint's help names preview's options"
"$dotmq" preview --help | grep -q -- "--at" || fail "preview's help does not name --at"

# --- what cannot be done: (what the one line must name, arguments)
expect_error() {
    local name=$1
    shift
    timeout 60 "$dotmq" preview --speed 0 "$@" </dev/null >out.txt 2>err.txt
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
expect_error cut.ogg cut.ogg  # the decoder's own leak on it is no failure of ours
expect_error "--at 100: past the end of the playlist, at 3.5 s" --png p.png --at 1 --at 100 short.wav
expect_error "--at 2: past --seconds 1" --png p.png --at 2 --seconds 1 short.wav
expect_error "--repeat plays the playlist for ever" --repeat short.wav
expect_error "--shuffle plays the playlist for ever" --shuffle short.wav good.wav
expect_error "--pause-at leaves the player paused for ever" --pause-at 1 short.wav
printf '[Panel]\nColumns=2147483647\nLines=0\n' >wide.ini
expect_error "41987 x 68 pixels, more than 32767 a side (--zoom 6 at most)" --module window \
    --ini wide.ini --zoom 8 --png p.png short.wav
ls p*.png 2>/dev/null && fail "a refused preview wrote pictures"

# --- a window as wide as a file can ask: the window module takes the zoom that fits 32767 pixels
printf '[Panel]\nColumns=2147483647\nLines=1\n[Window]\nWindowZoom=8\n' >widest.ini
"$dotmq" preview --speed 0 --module window --ini widest.ini --png widest.png --at 2.5 short.wav \
    </dev/null >/dev/null 2>err.txt || fail "the widest window: $(cat err.txt)"
# The picture's width and height, from its header: 1024 cells at zoom 6.
size=$(od -An -tu1 -j16 -N8 widest-2.5s.png 2>/dev/null | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 124 3 0 0 0 52" ] || fail "the widest window: pictured as $size, not 31747 x 52"

# --- every speed shows the same pictures: as fast as the machine can, the plug-in's threads
# take their turns on the player's thread, at a pace each on a thread of its own. A marquee, the
# elapsed time and a spectrum of a sweep, on every module, at two moments.
cat >speeds.ini <<'INI'
[Panel]
Columns=20
Lines=2
[PlayItems]
item1=16
item1x=0
item1y=0
item1length=20
item1ScrollDelay=3
item1ScrollType=1
item2=5
item2x=0
item2y=1
item2length=0
[Vis]
SpectrumX=8
SpectrumY=1
SpectrumWidth=12
INI
sox -n -r 44100 -c 2 -b 16 "a sweep with a long title.wav" synth 4 sine 200-3000 sine 300-4500 \
    2>/dev/null
for module in lcd vfd window serial; do
    for speed in 0 40; do
        "$dotmq" preview --speed $speed --module $module --ini speeds.ini --text \
            --png "speed-$speed.png" --at 2.5 --at 3.5 "a sweep with a long title.wav" \
            </dev/null >/dev/null 2>err.txt || fail "$module at --speed $speed: $(cat err.txt)"
    done
    for at in 2.5 3.5; do
        cmp -s "speed-0-${at}s.png" "speed-40-${at}s.png" ||
            fail "$module at $at s: --speed 0 and --speed 40 show different pictures"
    done
    echo "ok: $module shows the same pictures at --speed 0 and 40"
done

# --- a run that ends before its pictures: Ctrl-C before the time of a picture
"$dotmq" preview --png late.png --at 0.5 --at 20 good.wav </dev/null >/dev/null 2>err.txt &
preview=$!
sleep 1
kill -INT $preview
wait $preview
status=$?
[ "$status" -eq 2 ] || fail "Ctrl-C before a picture: status $status, not 2"
grep -qx "dotmq: the preview ended at [0-9.]* s before these pictures: late-20s.png" err.txt ||
    fail "Ctrl-C before a picture: $(cat err.txt)"

# --- tracks shorter than a second, or of no sound at all, end when their audio does and the next
# plays: (file)
sox -n -r 44100 -c 2 zero.wav trim 0 0 2>/dev/null
sox -n -r 44100 -c 2 zero.flac trim 0 0 2>/dev/null
sox -n -r 44100 -c 2 zero.ogg trim 0 0 2>/dev/null
lame --silent zero.wav zero.mp3
sox -n -r 44100 -c 2 one-ms.wav synth 0.001 sine 300 2>/dev/null
for first in zero.wav zero.flac zero.ogg zero.mp3 one-ms.wav; do
    timeout 60 "$dotmq" preview --speed 0 "$first" short.wav >text.txt 2>err.txt
    status=$?
    [ "$status" -eq 0 ] || fail "$first then short.wav: status $status: $(cat err.txt)"
    grep -q '^0:0[0-9] / 0:04 .*\[2/2\] short$' text.txt ||
        fail "$first then short.wav: the second never played: $(head -2 text.txt)"
done
timeout 60 "$dotmq" preview --speed 0 --repeat --seconds 3 zero.wav >/dev/null ||
    fail "repeat over a track of no sound: status $?"

# --- a song in a folder named beyond Latin-1: the preview's player names it whole, as a player of
# today does, so its tag shows; an untagged one shows its folder's name in the panel's own
# characters: "?" for the two the A00 ROM lacks, its Σ
mkdir -p "東京 Σ" && lame --silent short.wav "東京 Σ/tagged.mp3" && cp "東京 Σ/tagged.mp3" "東京 Σ/plain.mp3" &&
    eyeD3 --quiet --no-color --to-v2.4 --encoding utf8 -t "Tokyo Song" -a "Band" \
        "東京 Σ/tagged.mp3" >/dev/null || fail "cannot make the songs in 東京 Σ (lame, eyeD3)"
cat >title.ini <<'EOF'
[Panel]
Columns=20
Lines=2
[PlayItems]
item1=16
item1x=0
item1y=0
item1length=20
item2=17
item2x=0
item2y=1
item2length=20
EOF
for song in tagged:'Tokyo Song':Band plain:plain:'\?\? Σ'; do
    IFS=: read -r file title artist <<<"$song"
    "$dotmq" preview --speed 0 --seconds 3 --ini title.ini "東京 Σ/$file.mp3" >text.txt 2>err.txt ||
        fail "$file.mp3 in 東京 Σ: status $?: $(cat err.txt)"
    { tail -2 text.txt | head -1 | grep -q -E "^\| *$title *\|$" &&
        tail -1 text.txt | grep -q -E "^\| *$artist *\|$"; } ||
        fail "$file.mp3 in 東京 Σ: not $title by $artist: $(tail -3 text.txt)"
done

# The status line beneath a 20-column panel cuts a long name of two-byte characters between
# characters, never inside one.
cp short.wav "x$(printf 'é%.0s' $(seq 40)).wav"
"$dotmq" preview --speed 0 --seconds 1 --ini title.ini xééé*.wav >text.txt 2>err.txt ||
    fail "a name of x and 40 é: status $?: $(cat err.txt)"
iconv -f UTF-8 -t UTF-8 text.txt >/dev/null 2>&1 || fail "the status line cut a character: $(tail -1 text.txt)"

# --- a standard port, whose panel takes timed writes and drops what comes too fast: without
# delay keys it shows what a bidirectional port's busy flag paces; with no waits it does not
cp "$examples/lcd_16x2.ini" lcd16x2.ini && { cat lcd16x2.ini; printf '[LCD]\nControlDelay=0\nDataDelay=0\n'; } >nowait.ini
for run in bidirectional:lcd16x2 standard:lcd16x2 standard:nowait; do
    IFS=: read -r kind ini <<<"$run"
    timeout 60 "$dotmq" preview --speed 0 --port-kind "$kind" --ini "$ini.ini" short.wav \
        >"$kind-$ini.txt" 2>err.txt || fail "--port-kind $kind with $ini.ini: $(cat err.txt)"
    tail -2 "$kind-$ini.txt" >"$kind-$ini.panel"
done
grep -q '^|\* short.wav - sh|$' bidirectional-lcd16x2.panel ||
    fail "the 16 x 2 example on a bidirectional port: $(cat bidirectional-lcd16x2.panel)"
cmp -s bidirectional-lcd16x2.panel standard-lcd16x2.panel ||
    fail "the 16 x 2 example on a standard port: $(cat standard-lcd16x2.panel)"
cmp -s bidirectional-lcd16x2.panel standard-nowait.panel &&
    fail "a standard port with no waits showed the whole panel"
expect_error "parallel not in {standard,bidirectional,ecp}" --port-kind parallel short.wav
expect_error "--port-kind is the parallel port's" --port-kind standard --module window short.wav

# --- speeds that mean nothing are refused, not run at some other pace
for speed in 1e-300 0.001 -1 1e300 inf nan fast; do
    "$dotmq" preview --speed "$speed" --seconds 1 good.wav </dev/null >out.txt 2>err.txt
    status=$?
    [ "$status" -eq 2 ] || fail "--speed $speed: exit status $status, not 2"
    grep -q "^dotmq: .*not a speed" err.txt || fail "--speed $speed: $(cat err.txt)"
done

# --- a folder or a FIFO as the settings file: refused at once, by preview and lint alike
mkdir -p folder.ini && mkfifo fifo.ini
for ini in folder.ini fifo.ini; do
    for command in "preview --speed 0 --seconds 1 --ini $ini good.wav" "lint $ini"; do
        timeout 10 "$dotmq" $command </dev/null >out.txt 2>err.txt
        status=$?
        [ "$status" -eq 2 ] || fail "$command: exit status $status, not 2"
        { [ "$(wc -l <err.txt)" -eq 1 ] && grep -q "^dotmq: $ini: " err.txt; } ||
            fail "$command: not one line naming $ini: $(cat err.txt)"
        echo "ok: $command -> $(cat err.txt)"
    done
done

# --- a settings file as Notepad saves it as "Unicode" (UTF-16, either byte order): the preview
# shows what the UTF-8 original shows (but for the clock, which goes on), and lint finds it as
# clean
clockless() { sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}[ap]m/CLOCK/g' "$1"; }
"$dotmq" preview --speed 0 --seconds 4 --ini "$examples/lcd_20x4.ini" short.wav >utf8.txt 2>&1
for encoding in UTF-16LE UTF-16BE; do
    { [ $encoding = UTF-16LE ] && printf '\xff\xfe' || printf '\xfe\xff'; } >unicode.ini
    iconv -f UTF-8 -t $encoding "$examples/lcd_20x4.ini" >>unicode.ini
    "$dotmq" preview --speed 0 --seconds 4 --ini unicode.ini short.wav >unicode.txt 2>&1
    [ "$(clockless utf8.txt)" = "$(clockless unicode.txt)" ] ||
        fail "$encoding: the preview differs: $(diff utf8.txt unicode.txt)"
    "$dotmq" lint unicode.ini >lint.txt || fail "$encoding: lint: $(cat lint.txt)"
done

# --- not a terminal: the panel's text once a second, from the first step after Init (the
# banner holds it up for about two seconds while the player plays on), the playlist going on
"$dotmq" preview --speed 0 short.wav good.wav --seconds 6 >text.txt 2>err.txt ||
    fail "the text preview: status $?: $(cat err.txt)"
[ "$(grep -c '^|' text.txt)" = 20 ] || fail "not 5 seconds of 4 lines each: $(cat text.txt)"
grep -q '^0:02 / 0:04 .*\[1/2\] short$' text.txt || fail "the first track at 2 s: $(cat text.txt)"
grep -q '^0:02 / 1:00 .*\[2/2\] good$' text.txt || fail "the second track at 6 s: $(cat text.txt)"

# --- a timetable of the player's buttons, each state on its screen: stopped from 4 s to 6 s,
# paused from 8 s to 9 s; the run goes on through the stop to --seconds, and ends at a stop with
# nothing after it
printf '[PlayStaticItems]\nitem1text=Playing\n[StopStaticItems]\nitem1text=Stopped\n' >states.ini
printf '[PauseStaticItems]\nitem1text=Paused\n' >>states.ini
"$dotmq" preview --speed 0 --ini states.ini --stop-at 4 --stop-at 6 --pause-at 8 --pause-at 9 \
    --seconds 12 good.wav >text.txt 2>err.txt || fail "the timetable: status $?: $(cat err.txt)"
screens=$(grep -o '^|\(Playing\|Stopped\|Paused\)' text.txt | uniq | tr -d '|' | tr '\n' ' ')
[ "$screens" = "Playing Stopped Playing Paused Playing " ] ||
    fail "the timetable's screens: $screens"
[ "$(grep -c '^|' text.txt)" -ge 40 ] || fail "the timetable ended before 12 s: $(cat text.txt)"
"$dotmq" preview --speed 0 --ini states.ini --stop-at 3 good.wav >text.txt 2>err.txt ||
    fail "a stop for good: status $?"
[ "$(grep -c '^|' text.txt)" -le 12 ] ||
    fail "a stop with nothing after it does not end the run there, as the playlist's end does"

# --- pictures: one per --at, the time in the name however many; the window's size for the
# 40 x 4 default; without --seconds the preview ends with its last picture
"$dotmq" preview --speed 0 --png panel.png --at 2 --at 0.5 good.wav --seconds 3 >/dev/null ||
    fail "the pictures: status $?"
"$dotmq" preview --speed 0 --png one.png --at 1 good.wav >text.txt || fail "one --at: status $?"
[ -e one.png ] && fail "one --at: written without its time in the name"
[ "$(grep -c '^|' text.txt)" -le 12 ] || fail "one --at: played on after its picture"
timeout 60 "$dotmq" preview --speed 0 --repeat --png repeat.png --at 5 short.wav >/dev/null ||
    fail "--repeat with --at: status $?"
# The window module's grid held as the display holds it, 1 to 1024 columns and 1 to 64 lines
"$dotmq" preview --speed 0 --module window --ini wide.ini --png wide.png --at 2.5 short.wav \
    >text.txt || fail "a window of 1024 x 1: status $?"
[ "$(file -b wide-2.5s.png | cut -d, -f1-2)" = "PNG image data, 6147 x 12" ] ||
    fail "wide-2.5s.png: $(file -b wide-2.5s.png 2>&1)"
grep -q '^|.\{1024\}|$' text.txt || fail "the window's text is not 1024 cells wide"
for name in panel-0.5s.png panel-2s.png one-1s.png repeat-5s.png; do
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
cmp -s fast-2.5s.png paced-2.5s.png || fail "the picture at 2.5 s differs between speed 0 and speed 4"
[ "$(stat -c %s fast-2.5s.png)" -gt 0 ] && ! cmp -s fast-2.5s.png panel-0.5s.png ||
    fail "the spectrum picture shows no spectrum"
# Every picture written, read through to its end with every CRC checked.
"$png_check" *.png || fail "a picture that libpng does not read without complaint"

# --- the terminal: 40 x 4 panel of 2 x 2 dots a cell, from the first cell's dots on, is 120 x 18
# cells, status 2 lines: it fits a terminal of 120 columns
# A tmux server of this test's own, so no other session is touched.
session="dotmq-preview-test-$$"
tmux() { command tmux -L "$session" "$@"; }
trap 'tmux kill-server 2>/dev/null' EXIT
tmux new-session -d -s "$session" -x 120 -y 30 \
    "env TERM=xterm-256color COLORTERM=truecolor '$dotmq' preview --seconds 50 good.wav; \
     echo EXIT=\$?; sleep 30" || { echo "FAIL: tmux"; exit 1; }
# The server stays when its last session is killed: a session started right after another was
# killed could otherwise reach the old server as it exits and fail ("server exited unexpectedly").
tmux set-option -s exit-empty off
# The start-up banner first: "Dotmarquee" from column 15 of line 0 and the credit line from
# column 13 of line 1. Cell column c starts at dot 6c of the drawing, so in terminal column 3c;
# line 0's top dot row is the upper half of terminal row 0, line 1's the lower half of row 4 (dot
# row 9), its next two rows terminal row 5.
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

screen=""
for _ in $(seq 1 100); do
    screen=$(tmux capture-pane -p -t "$session")
    printf '%s\n' "$screen" | grep -q '^0:0[2-9] / 1:00' && break
    sleep 0.1
done
status_row=$(printf '%s\n' "$screen" | grep -n '^\[1/1\] good' | cut -d: -f1)
time_row=$(printf '%s\n' "$screen" | grep -n '^0:0[0-9] / 1:00 \[#*\.*\]' | cut -d: -f1)
[ "$status_row" = 19 ] || fail "the track line is on row ${status_row:-none}, not 19:
$screen"
[ "$time_row" = 20 ] || fail "the time line is on row ${time_row:-none}, not 20"
bar=$(printf '%s\n' "$screen" | sed -n 20p | sed 's/ *$//')
[ "${#bar}" = 120 ] || fail "the time line is ${#bar} wide, not the panel's 120"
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

# --- a terminal too narrow for the dots: the panel's text, a terminal cell a panel cell, between
# bars, with the status lines beneath
tmux new-session -d -s "narrow" -x 80 -y 24 \
    "'$dotmq' preview --speed 4 --seconds 4 good.wav 2>err.txt; echo EXIT=\$?; sleep 30"
screen=""
for _ in $(seq 1 100); do
    screen=$(tmux capture-pane -p -t "narrow")
    printf '%s\n' "$screen" | grep -q 'EXIT=[0-9]*$' && break
    sleep 0.1
done
printf '%s\n' "$screen" | grep -q 'EXIT=0$' || fail "a narrow terminal: not status 0: $(cat err.txt)"
[ "$(printf '%s\n' "$screen" | grep -c '^|.\{40\}|$')" = 4 ] ||
    fail "a narrow terminal: not the 4 lines of the panel's text:
$screen"
printf '%s\n' "$screen" | sed -n 6p | grep -q '^0:0[0-9] / 1:00 \[#*\.*\]$' ||
    fail "a narrow terminal: no time line beneath the text"
tmux kill-session -t "narrow" 2>/dev/null

# --- a terminal too small even for the text: one line naming --text, nothing drawn, the
# terminal as it was
tmux new-session -d -s "small" -x 30 -y 5 \
    "'$dotmq' preview --seconds 5 good.wav 2>err.txt; echo EXIT=\$?; sleep 30"
for _ in $(seq 1 50); do
    tmux capture-pane -p -t "small" | grep -q 'EXIT=[0-9]*$' && break
    sleep 0.1
done
tmux capture-pane -p -t "small" | grep -q 'EXIT=2$' || fail "a small terminal: not status 2"
grep -qx 'dotmq: the terminal is 30 x 5; this panel needs 120 x 20, or 42 x 6 for its text (--text prints the text line by line)' err.txt ||
    fail "a small terminal: $(cat err.txt)"
[ "$(tmux display -p -t "small" '#{cursor_flag}')" = 1 ] || fail "a small terminal: no cursor"
tmux kill-session -t "small" 2>/dev/null

[ $failed -eq 0 ] && echo "PASSED: dotmq on the command line"
exit $failed
