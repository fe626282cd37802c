#!/bin/bash
# dotmq.exe, the tools for Windows, as a Windows user runs them under Wine: lint of every example
# (clean) and of a file with a misspelt key (found, exit status 1); the chart of character codes;
# and a preview of every module playing a WAV, a FLAC, an Ogg and an MP3 file, pictured in each.
# Every picture must be a valid PNG with the pixels of the native dotmq's picture of the same.
#
#   windows_tool.sh SESSION STATE DOTMQ_EXE NATIVE_DOTMQ SOURCE WORKDIR
#
# NATIVE_DOTMQ is the native build's program; without it the test is skipped (status 77).
set -u
session=$1 state=$2 tool=$3 native=$4 source=$5 work=$6
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*"
    exit 1
}
[ -x "$native" ] || { echo "SKIP: no native dotmq at $native (build the native preset)"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
wine_tool() { "$session" "$state" run "$tool" "$@"; }
pixels() { python3 "$here/png_pixels.py" "$1"; }

# Lint: every example is clean for the module it is written for.
for example in "$source"/examples/*.ini; do
    module=lcd
    case $(basename "$example") in serial_*) module=serial ;; esac
    cp "$example" .
    output=$(wine_tool lint --module "$module" "$(basename "$example")" 2>&1)
    status=$?
    [ $status -eq 0 ] || fail "lint of $(basename "$example"): status $status: $output"
    grep -q ': clean' <<<"$output" || fail "lint of $(basename "$example") says: $output"
done
printf '[Panel]\r\nColumns=20\r\nLines=2\r\nTickDelya=20\r\n' >typo.ini
output=$(wine_tool lint typo.ini 2>&1)
status=$?
[ $status -eq 1 ] || fail "lint of a misspelt key: status $status, not 1: $output"
grep -q 'typo.ini:4:.*TickDelay' <<<"$output" || fail "lint of a misspelt key says: $output"

# The chart of character codes.
wine_tool chart --png chart.png >chart.log 2>&1 || fail "chart: $(cat chart.log)"
"$native" chart --png chart-native.png || fail "the native chart"
want=$(pixels chart-native.png) || fail "$want"
got=$(pixels chart.png) || fail "$got"
[ "$got" = "$want" ] || fail "chart.png is $got, the native one $want"

# A playlist of every format the decoders read, one second or more each: the banner's two seconds,
# then the WAV to 3 s, the FLAC to 4 s, the Ogg to 5 s and the MP3 to 6 s.
sox -D -n -r 44100 -b 16 -c 2 sweep.wav synth 3 sine 100-10000 gain -6 || fail "sox"
# Each compressed one a tone of its own, so that each picture shows its decoder's sound; the last
# with a name outside ASCII, which Windows gives the program in its ANSI code page and the panel
# must show as the native one does.
tone() { sox -D -n -r 44100 -b 16 -c 1 "$1" synth 1 sine "$2" gain -6; }
tone flac500.flac 500 && tone ogg2k.ogg 2000 && tone mp3-4k.wav 4000 &&
    lame --quiet -b 128 mp3-4k.wav "Motörhead.mp3" || fail "making the songs"
songs=(sweep.wav flac500.flac ogg2k.ogg "Motörhead.mp3")
times=(2.5 3.5 4.5 5.5)
# Nothing of the clock on the panel, whose time differs between the runs: the title, the
# elapsed time and the analyser.
cat >panel.ini <<'INI'
[Panel]
Columns=20
Lines=2
[PlayItems]
item1=16
item1x=0
item1y=0
item1length=20
item2=5
item2x=15
item2y=1
[Vis]
SpectrumX=0
SpectrumY=1
SpectrumWidth=14
INI
at=()
for time in "${times[@]}"; do at+=(--at "$time"); done
for module in window lcd vfd serial; do
    wine_tool preview --ini panel.ini --module "$module" --speed 0 --png "$module.png" "${at[@]}" \
        "${songs[@]}" >"$module.log" 2>&1 || fail "preview --module $module: $(cat "$module.log")"
    "$native" preview --ini panel.ini --module "$module" --speed 0 --png "native-$module.png" \
        "${at[@]}" "${songs[@]}" >/dev/null || fail "the native preview of $module"
    for time in "${times[@]}"; do
        want=$(pixels "native-$module-${time}s.png") || fail "$want"
        got=$(pixels "$module-${time}s.png") || fail "$got"
        [ "$got" = "$want" ] || fail "$module-${time}s.png is $got, the native one $want"
    done
done
echo "dotmq.exe: lint, chart and the preview of every module as the native dotmq"
