#!/bin/bash
# Makes the tagged songs of the tag tests in FOLDER, each tag written by a tagger that is not
# ours (id3v2, eyeD3, metaflac, vorbiscomment) on audio made by sox and lame:
#   v23_utf16.mp3   ID3v2.3, UTF-16 texts, a title past ID3v1's 30 characters
#   v24_utf8.mp3    ID3v2.4, UTF-8 texts, the same
#   both.mp3        an ID3v1 tag and an ID3v2.4 tag with other texts
#   v1_only.mp3     only an ID3v1 tag, Latin-1 bytes in its title
#   comments.flac   Vorbis comments in FLAC
#   comments.ogg    Vorbis comments in Ogg Vorbis
#   truncated.mp3   an ID3v2.4 tag cut off in its middle, nothing behind it
#   huge_tag.mp3    an ID3v2.4 header that claims a 256 MiB tag, on a few bytes
set -euo pipefail
folder=$1
mkdir -p "$folder"
cd "$folder"
long="Café Müller – Ein Stück für Tänzer und Tänzerinnen"
sox -D -n -r 44100 -b 16 -c 1 tone.wav synth 0.5 sine 1000 gain -6
lame --quiet -b 128 tone.wav tone.mp3
tag() { eyeD3 --quiet --no-color "$@" >/dev/null; }

cp tone.mp3 v23_utf16.mp3
tag --to-v2.3 --encoding utf16 -t "$long" -a "Björk" -A "Début" --recording-date 1993 -G Pop -c "ünïcode" \
    v23_utf16.mp3
cp tone.mp3 v24_utf8.mp3
tag --to-v2.4 --encoding utf8 -t "$long" -a "Sigur Rós" -A "Ágætis byrjun" --recording-date 1999 \
    -G Rock v24_utf8.mp3

cp tone.mp3 both.mp3
id3v2 -1 -t "Old Title" -a "Old Band" -g 17 both.mp3
tag --to-v2.4 --encoding utf8 -t "New Title" -a "New Band" both.mp3

cp tone.mp3 v1_only.mp3
id3v2 -1 -t "$(printf 'Caf\xe9 M\xfcller')" -a "Band    " -y 2001 -g 8 v1_only.mp3

sox -D tone.wav comments.flac
metaflac --remove-all-tags --set-tag="TITLE=$long" --set-tag="ARTIST=Mötley Crüe" \
    --set-tag="ALBUM=Dr. Feelgood" --set-tag="DATE=1989" --set-tag="GENRE=Metal" comments.flac
sox -D tone.wav comments.ogg
vorbiscomment -w -t "TITLE=$long" -t "ARTIST=Björk" -t "DATE=1995" comments.ogg

head -c 40 v24_utf8.mp3 > truncated.mp3
# "ID3", version 2.4, no flags, size 0x7F7F7F7F in the four syncsafe bytes, then a frame
# header that claims all of it.
printf 'ID3\x04\x00\x00\x7f\x7f\x7f\x7fTIT2\x0f\xff\xff\xff\x00\x00\x03Hostile' > huge_tag.mp3
rm tone.wav tone.mp3
