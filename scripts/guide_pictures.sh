#!/bin/bash
# Makes the pictures of the INI Guide: the chart of the panel's character codes
# (docs/images/character_codes.png), an accented title in the simulation window with the A00
# and the A02 character set (docs/images/accents_a00.png, accents_a02.png), and the worked
# examples, each file of examples/ played by `dotmq preview` on the emulated panel of the module
# its name begins with (lcd_, serial_), with a song of its own, pictured a few seconds in, as
# docs/images/NAME.png (and the example of screens for each state also paused and stopped). The
# local time is held at one moment (faketime), so that the clock and the date on the panel, and
# with them the pictures, come out the same at every run.
#
#   bash scripts/guide_pictures.sh DOTMQ [OUT]    the dotmq program; OUT is docs/images unless
#                                                 given (the test makes them afresh elsewhere)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dotmq=$(realpath "$1")
out=${2:-$root/docs/images}

# Friday 12/18/2026, 09:05:00pm on the panel's clock, whatever the time zone of the machine:
# the system time stands still there, and the panel's clock runs on with the playing time.
moment='2026-12-18 21:05:00'
# Playing time of the picture: past the two seconds of the start-up banner, with the marquees
# under way and the spectrum up.
at=6.5

song_folder=$(mktemp -d)
trap 'rm -rf "$song_folder"' EXIT
song="$song_folder/Night Drive.mp3"
# Two voices a third apart gliding up, with a slow tremolo, so that the bars move; tagged so
# that the title and artist fields have texts longer than the narrow panels' marquees.
sox -D -n -r 44100 -c 2 -b 16 "$song_folder/song.wav" synth 12 sine 200-800 sine 250-1000 \
    tremolo 3 50 vol 0.5
lame --quiet -b 160 "$song_folder/song.wav" "$song"
id3v2 -1 -a "The Dotmarquee Players" -t "Night Drive on the Parallel Port" -A "Examples" \
    -y 2026 -g 52 "$song"

# picture EXAMPLE NAME SECONDS [OPTION ...]: the example pictured at SECONDS of playing time as
# $out/NAME.png on the module its name begins with, the preview given the options.
picture() {
    local example=$1 name=$2 seconds=$3
    shift 3
    local module=${name%%_*}
    # The sanitizers of the test build must come first among the libraries; faketime's
    # library goes in before them, which they allow when told.
    TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 ASAN_OPTIONS=verify_asan_link_order=0 \
        faketime -f "$moment" "$dotmq" preview --ini "$example" --module "$module" --speed 0 \
        --zoom 2 --seconds "$seconds" --png "$out/$name.png" --at "$seconds" "$@" "$song" \
        >/dev/null
    mv "$out/$name-${seconds}s.png" "$out/$name.png"  # the guide names a picture by its example
}

mkdir -p "$out"
"$dotmq" chart --zoom 3 --png "$out/character_codes.png"

# The accented title: an ID3v2.4 tag in UTF-8, shown in the window with each character set.
accented="$song_folder/accented.mp3"
cp "$song" "$accented"
eyeD3 --quiet --no-color --to-v2.4 --encoding utf8 -t "Café Müller" -a "Björk Guðmundsdóttir" \
    "$accented" >/dev/null
for set in A00 A02; do
    printf '%s\n' "[Panel]" "Columns=20" "Lines=2" "CharacterSet=$set" "[PlayItems]" \
        "item1=16" "item1x=0" "item1y=0" "item1length=20" "item2=17" "item2x=0" "item2y=1" \
        "item2length=20" \
        > "$song_folder/accents.ini"
    name=accents_$(echo "$set" | tr 'A' 'a')
    # No clock on this panel, so no time to hold still.
    "$dotmq" preview --ini "$song_folder/accents.ini" --module window --speed 0 --zoom 2 \
        --seconds 3.5 --png "$out/$name.png" --at 3 "$accented" >/dev/null
    mv "$out/$name-3s.png" "$out/$name.png"
done
for example in "$root"/examples/*.ini; do
    picture "$example" "$(basename "$example" .ini)" "$at"
done
# The other two screens of lcd_20x4_screens.ini: paused a second after the picture's moment,
# and stopped.
screens=$root/examples/lcd_20x4_screens.ini
picture "$screens" lcd_20x4_screens_paused 7.5 --pause-at 7
picture "$screens" lcd_20x4_screens_stopped 7.5 --stop-at 7
