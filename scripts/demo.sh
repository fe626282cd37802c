#!/bin/bash
# The main job on a fresh machine, after scripts/build.sh has built the tools and the DLL: makes
# a demo track (sox and lame, tagged with id3v2), plays it through the 40 x 4 example on the
# emulated LCD with the release build's dotmq for a few seconds in the terminal (its text, once a
# second, when the output is not a terminal, as in a CI log), and writes a picture of the panel.
set -euo pipefail
cd "$(dirname "$0")/.."

demo=build/demo
mkdir -p "$demo"
track="$demo/Dotmarquee Demo.mp3"
if [ ! -s "$track" ]; then
    # Two voices a fifth apart, sweeping up an octave, with a slow tremolo: every band moves.
    sox -n -r 44100 -c 2 -b 16 "$demo/demo.wav" synth 30 sine 220-440 sine 330-660 \
        tremolo 2 40 fade 0.5 30 1 vol 0.6
    lame --quiet -b 192 "$demo/demo.wav" "$track"
    rm -f "$demo/demo.wav"
    id3v2 -1 -a "The Dotcrew" -t "Marquee Sweep" -A "Demo Tapes" -y 2026 -g 52 "$track"
fi

settings=()
[ -f examples/lcd_40x4.ini ] && settings=(--ini examples/lcd_40x4.ini)
# The picture at 5 s; the preview puts the time in its name.
build/release/dotmq preview "${settings[@]}" --module lcd --seconds 6 --png "$PWD/$demo/panel.png" \
    --at 5 "$track"
picture="$PWD/$demo/panel-5s.png"
[ -f "$picture" ] || { echo "demo: the preview wrote no $picture" >&2; exit 1; }

cat <<TEXT

The plug-in:          $PWD/build/win32/vis_Dotmq.dll
A picture of a panel: $picture
Preview your own:     build/release/dotmq preview --ini YOUR.ini YOUR.mp3
Check your settings:  build/release/dotmq lint YOUR.ini
TEXT
