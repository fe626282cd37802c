#!/bin/bash
# Makes the test songs in FOLDER with sox and lame, nothing downloaded:
#   sweep.wav     3 s, both channels a sine gliding from 100 Hz to 10 kHz, half scale
#   silence.wav   1 s of digital silence, stereo
#   square.wav    1 s of a 441 Hz square wave, mono, half scale
#   twotone.wav   1 s, left a 1 kHz sine and right a 5 kHz sine, half scale
#   sine1k.flac, sine1k.ogg, sine1k.mp3   1 s of a 1 kHz sine in each compressed format
# All at 44.1 kHz, 16 bits, without dither so that silence stays exactly 0.
set -euo pipefail
folder=$1
mkdir -p "$folder"
cd "$folder"
make() { sox -D -n -r 44100 -b 16 "$@"; }
make -c 2 sweep.wav synth 3 sine 100-10000 gain -6
make -c 2 silence.wav trim 0 1
make -c 1 square.wav synth 1 square 441 gain -6
make -c 2 twotone.wav synth 1 sine 1000 sine 5000 gain -6
make -c 1 sine1k.wav synth 1 sine 1000 gain -6
sox -D sine1k.wav sine1k.flac
sox -D sine1k.wav sine1k.ogg
lame --quiet -b 128 sine1k.wav sine1k.mp3
rm sine1k.wav
