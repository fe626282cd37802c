#!/bin/bash
# One Wine integration case of the panel modules: vis_Dotmq.dll inside dotmq-host.exe, with our
# inpout32.dll beside it serving the plug-in's port driver path from an emulated port and panel.
# What the panel showed is read from the screen log that inpout32.dll writes.
#
#   panel_run.sh SESSION STATE HOST PLUGIN INPOUT WORKROOT CASE
#
# SESSION and STATE are the Wine session script of the integration tests and its state folder
# (the session must have been started); the case runs in WORKROOT/CASE.
set -u
session=$1 state=$2 host=$3 plugin=$4 inpout=$5 workroot=$6 case=$7
export LC_ALL=C

source "$(dirname "${BASH_SOURCE[0]}")/../screen_log.sh"

blank=$(printf '%40s' '')

# run NAME MODULE INI [name=value ...]: one display run in WORKROOT/CASE/NAME; the rest of the
# arguments go to the scenario (panel-run, or $scenario when set). DOTMQ_INPOUT_* come from the
# caller's environment.
run() {
    local name=$1 module=$2 ini=$3
    shift 3
    dir=$workroot/$case/$name
    rm -rf "$dir" && mkdir -p "$dir" || fail "cannot make $dir"
    cp "$plugin" "$inpout" "$dir/" || fail "cannot copy the libraries"
    printf '%b' "$ini" > "$dir/vis_Dotmq.ini"
    log=$dir/screens.txt
    echo "--- run $name: module $module, port ${DOTMQ_INPOUT_PORT:-default}," \
        "panel ${DOTMQ_INPOUT_PANEL:-default}"
    DOTMQ_INPOUT_SCREENS=$(windows_path "$log") timeout 100 \
        "$session" "$state" run "$host" "${scenario:-panel-run}" \
        "plugin=$(windows_path "$dir/vis_Dotmq.dll")" "module=$module" "$@" \
        > "$dir/host.txt" 2>&1
    local status=$?
    cat "$dir/host.txt"
    [ $status -eq 0 ] || fail "dotmq-host ended with $status"
    [ -s "$log" ] || fail "the panel's screen log is empty: the plug-in never reached inpout32.dll"
}

# The banner on the panel: name centred on line 0, the credit line (custom character
# CREDIT_CODE first) centred on line 1, in a screen that was shown and then cleared. WIDTH is
# the panel's columns, 40 unless given.
expect_banner() {
    local credit_code=$1 width=${2:-40}
    local line0 line1 after
    line0=$(centered "$width" "Dotmarquee")
    line1=$(centered "$width" "$(printf "\\x$credit_code") 2026 Dotcrew")
    # -a: a screen may hold custom character 0, which would make grep take the log for binary.
    after=$(grep -a -A1 -x -F -e "$line0" "$log" | sed -n 2p)
    grep -a -q -x -F -e "$line0" "$log" || fail "the name never stood centred on line 0"
    [ "$after" = "$line1" ] || fail "line 1 under the name was \"$after\", not the credit line"
    echo "seen: the banner"
}

# The panel as the process left it.
expect_blank_at_exit() {
    local last
    last=$(sed -n '/^== at exit$/,$p' "$log" | tail -n +2)
    [ "$last" = "$(printf '%s\n%s\n%s\n%s' "$blank" "$blank" "$blank" "$blank")" ] ||
        fail "the panel was not blank at the end: $last"
    echo "seen: a blank panel at the end"
}

clears() { grep -c -x -e '== cleared' "$log"; }

# ClearOnQuit: a run with it 1 (and by default) takes one more clear than a run with it 0, and
# it is the last thing that happens to the panel. PER_CLEAR is how many clear commands one
# Clear of the display sends (two controllers take one each).
expect_clear_on_quit() {
    local module=$1 per_clear=$2 ini=$3 kept cleared defaulted
    run keep "$module" "$ini[Panel]\nClearOnQuit=0\n"
    kept=$(clears)
    run clear "$module" "$ini[Panel]\nClearOnQuit=1\n"
    cleared=$(clears)
    expect_blank_at_exit
    run default "$module" "$ini"
    defaulted=$(clears)
    echo "clears: ClearOnQuit=0 $kept, ClearOnQuit=1 $cleared, no key $defaulted"
    [ "$cleared" -eq $((kept + per_clear)) ] || fail "Quit did not clear the panel"
    [ "$defaulted" -eq "$cleared" ] || fail "Quit without the key did not clear the panel"
}

# --- A playlist of real MP3 files, ID3v1-tagged by id3v2, played while a layout runs.

examples=$(cd "$(dirname "$0")/../../../examples" && pwd)

# make_tracks DIR: two short MP3 files whose tags differ from their playlist titles, and the
# playlist file DIR/playlist.txt that lists them (lengths 30 and 45 s, the second one mono).
make_tracks() {
    local dir=$1
    mkdir -p "$dir" || fail "cannot make $dir"
    sox -n -r 44100 -c 2 "$dir/one.wav" synth 1 sine 440 &&
        sox -n -r 44100 -c 1 "$dir/two.wav" synth 1 sine 660 &&
        lame --quiet -b 128 "$dir/one.wav" "$dir/one.mp3" &&
        lame --quiet -b 64 "$dir/two.wav" "$dir/two.mp3" &&
        id3v2 -1 -t "Morning Tune" -a "Test Band" "$dir/one.mp3" &&
        id3v2 -1 -t "Night Train" -a "Other Band" "$dir/two.mp3" ||
        fail "cannot make the test tracks (sox, lame, id3v2)"
    printf '%s\n' "30|44|128|2|$(windows_path "$dir/one.mp3")|Playlist One" \
        "45|44|64|1|$(windows_path "$dir/two.mp3")|Playlist Two" > "$dir/playlist.txt"
}

# The steps of every playlist run: the screen after the first ticks, paused, after the next
# track, and with shuffle on (the switches are asked every 500 ms).
playlist_steps=600:screen,700:pause,1100:screen,1200:play,1300:next,1900:screen,2000:shuffle,2600:screen

# run_playlist MODULE EXAMPLE [SETTING ...]: the example file as the settings, the playlist
# playing, the player shaped by the dotmq-host settings given.
run_playlist() {
    local module=$1 example=$2 tracks=$workroot/$case/tracks ini
    shift 2
    make_tracks "$tracks"
    ini=$(cat "$examples/$example") || fail "no example $example"
    scenario=playlist-run run run "$module" "${ini//\\/\\\\}" \
        "playlist=$(windows_path "$tracks/playlist.txt")" "steps=$playlist_steps" "$@"
}

# expect_screen MOMENT PATTERN...: the screen marked "at MOMENT ms", custom characters 0 to 6
# (and the VFD's user characters) written > # | { } % @, matches one extended regular
# expression per line.
expect_screen() {
    local moment=$1 line number=0
    shift
    local screen
    screen=$(sed -n "/^== at $moment ms\$/,/^==/p" "$log" | sed '1d;/^==/d' |
        tr '\000\001\002\003\004\005\006\374\375\376' '>#|{}%@>#|')
    [ -n "$screen" ] || fail "no screen at $moment ms"
    while IFS= read -r line; do
        [ $# -gt 0 ] || break
        [[ "$line" =~ ^$1$ ]] || fail "at $moment ms, line $number was \"$line\", not /$1/"
        shift
        number=$((number + 1))
    done <<< "$screen"
    [ $# -eq 0 ] || fail "at $moment ms, the screen has only $number lines"
    echo "seen at $moment ms:"
    echo "$screen"
}

time_of_day='[0-9]{2}:[0-9]{2}:[0-9]{2}[ap]m'
date_40='[A-Z][a-z]+ [0-9]{2}/[0-9]{2}/[0-9]{4}'
elapsed='00:0[0-9]'

# play NAME INI SONG: a display run of the LCD module with the frames of the test song SONG
# played into Render, the panel snapshotted every 40 ms.
play() {
    local name=$1 ini=$2 frames
    frames=$(song_frames "$3") || exit 1
    DOTMQ_INPOUT_SNAPSHOT_MS=40 scenario=play-frames run "$name" 1 "$ini" "frames=$frames"
}

# expect_moving MARK LINE...: the snapshots whose pictures of LINEs contain MARK (a pattern of
# the visualization's own codes) show at least 5 different pictures.
expect_moving() {
    local mark=$1 distinct
    shift
    distinct=$(pictures "$@" | grep -e "$mark" | sort -u | wc -l)
    echo "seen: $distinct different pictures while the sweep played"
    [ "$distinct" -ge 5 ] || fail "the visualization did not move with the sweep"
}

# expect_flat MARK FLAT LINE...: the snapshots whose pictures contain MARK show FLAT, and keep
# showing it from the first time they do. (A snapshot is taken only when the panel changed, so a
# flat picture is seen once; one taken while the set-up or the first tick is still drawing may
# come before it.)
expect_flat() {
    local mark=$1 flat=$2 shown others
    shift 2
    shown=$(pictures "$@" | grep -c -e "$mark")
    others=$(pictures "$@" | grep -e "$mark" | awk -v flat="$flat" 'seen || $0 == flat { seen = 1 }
        seen' | grep -v -x -F -e "$flat" | sort -u)
    echo "seen: $shown pictures during the silence"
    [ "$shown" -ge 1 ] || fail "the visualization was never shown"
    pictures "$@" | grep -q -x -F -e "$flat" || fail "silence was never shown flat"
    [ -z "$others" ] || fail "silence did not stay flat: $others"
}

repeat() { printf "%$2s" '' | tr ' ' "$1"; }  # CHAR COUNT

case $case in
    wide-title-lcd40x4)
        # A title with letters the code page lacks (Greek, and a CJK character the panel lacks
        # too), from a later player that answers the wide title query: the Sigma and Omega
        # reach the A00 panel as its own characters 0xF6 and 0xF4, the CJK character as "?".
        # The same player answering that query null gives the code page's title, where the
        # Greek letters are already "?".
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        tracks=$workroot/$case/tracks
        mkdir -p "$tracks" || fail "cannot make $tracks"
        sox -n -r 44100 -c 2 "$tracks/tone.wav" synth 1 sine 440 &&
            lame --quiet -b 128 "$tracks/tone.wav" "$tracks/plain.mp3" ||
            fail "cannot make the test track (sox, lame)"
        printf '%s\n' "30|44|128|2|$(windows_path "$tracks/plain.mp3")|ΣΩ Müller 東" \
            > "$tracks/wide.txt"
        ini=$(cat "$examples/lcd_40x4.ini") || fail "no example lcd_40x4.ini"
        for wide in 1 0; do
            scenario=playlist-run run "wide$wide" 1 "${ini//\\/\\\\}" \
                "playlist=$(windows_path "$tracks/wide.txt")" steps=600:screen \
                version=0x5031 "widetext=$wide"
            if [ $wide = 1 ]; then
                title="> +$(printf '\xf6\xf4') M$(printf '\xf5')ller \? +"
            else
                title="> +\?\? M$(printf '\xf5')ller \? +"
            fi
            expect_screen 600 "$title"
        done
        ;;
    wide-file-lcd40x4)
        # Files in a folder whose name the code page cannot hold ("ΣΩ 東"), from a later player
        # that answers the wide file-name query and not the extended file-information ones: the
        # plug-in opens them by their whole names and shows their tags, the ID3v2.4 one (read by
        # the tag library) and the ID3v1 one (read from the file's last bytes). The same player
        # answering the wide query null names the file in the code page, "?? ?", which opens no
        # file: the playlist title stands, and the folder's name as the code page has it.
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        tracks=$workroot/$case/tracks
        folder="$tracks/ΣΩ 東"
        mkdir -p "$folder" || fail "cannot make $folder"
        sox -n -r 44100 -c 2 "$tracks/tone.wav" synth 1 sine 440 &&
            lame --quiet -b 128 "$tracks/tone.wav" "$folder/v2.mp3" &&
            cp "$folder/v2.mp3" "$folder/v1.mp3" &&
            eyeD3 --quiet --no-color --to-v2.4 --encoding utf8 -t "Café Müller" -a "Björk" \
                "$folder/v2.mp3" > /dev/null &&
            eyeD3 --quiet --no-color --v1 -t "Night Train" -a "Other Band" \
                "$folder/v1.mp3" > /dev/null ||
            fail "cannot make the test tracks (sox, lame, eyeD3)"
        ini=$(cat "$examples/lcd_40x4.ini") || fail "no example lcd_40x4.ini"
        for run in v2:1 v1:1 v2:0; do
            song=${run%:*} wide=${run#*:}
            printf '%s\n' "30|44|128|2|$(windows_path "$folder/$song.mp3")|Playlist Title" \
                > "$tracks/$song.txt"
            # Wine finds a Unix file by a name beyond ASCII only in a UTF-8 locale.
            LC_ALL=C.UTF-8 scenario=playlist-run run "$song-wide$wide" 1 "${ini//\\/\\\\}" \
                "playlist=$(windows_path "$tracks/$song.txt")" steps=600:screen \
                version=0x5031 "widetext=$wide" fileinfo=0
            case $run in
                v2:1) expect_screen 600 "> +Cafe M$(printf '\xf5')ller +" " +Bj$(printf '\xef')rk +" ;;
                v1:1) expect_screen 600 "> +Night Train +" " +Other Band +" ;;
                v2:0) expect_screen 600 "> +Playlist Title +" " +\?\? \? +" ;;
            esac
        done
        ;;
    tags-lcd40x4)
        # An accented title, first as a later player answers it to the extended
        # file-information queries (the file itself untagged), then, with a player that does not
        # answer them, as the plug-in reads it from the file's ID3v2.4 tag, and last as an older
        # player answers the narrow query about a file in a folder with an accent, named to it in
        # the code page: every time the same on the A00 panel, the ü its own character 0xF5 and
        # the é a plain e.
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        tracks=$workroot/$case/tracks
        mkdir -p "$tracks" || fail "cannot make $tracks"
        sox -n -r 44100 -c 2 "$tracks/tone.wav" synth 1 sine 440 &&
            lame --quiet -b 128 "$tracks/tone.wav" "$tracks/plain.mp3" &&
            cp "$tracks/plain.mp3" "$tracks/tagged.mp3" &&
            eyeD3 --quiet --no-color --to-v2.4 --encoding utf8 -t "Café Müller" -a "Björk" \
                "$tracks/tagged.mp3" > /dev/null ||
            fail "cannot make the test tracks (sox, lame, eyeD3)"
        printf '%s\n' "30|44|128|2|$(windows_path "$tracks/plain.mp3")|Playlist Plain" \
            "@title=Café Müller" "@artist=Björk" > "$tracks/answered.txt"
        printf '%s\n' "30|44|128|2|$(windows_path "$tracks/tagged.mp3")|Playlist Tagged" \
            > "$tracks/tagged.txt"
        printf '%s\n' "30|44|128|2|$(windows_path "$tracks/Café/plain.mp3")|Playlist Plain" \
            "@title=Café Müller" "@artist=Björk" > "$tracks/narrow.txt"
        ini=$(cat "$examples/lcd_40x4.ini") || fail "no example lcd_40x4.ini"
        title=">               Cafe M$(printf '\xf5')ller             "
        artist="                   Bj$(printf '\xef')rk                "
        for player in answered:0x5013:1 tagged:0x5013:0 narrow:0x2090:1; do
            IFS=: read -r player version answers <<<"$player"
            scenario=playlist-run run "$player" 1 "${ini//\\/\\\\}" \
                "playlist=$(windows_path "$tracks/$player.txt")" steps=600:screen \
                "version=$version" "fileinfo=$answers"
            expect_screen 600 "$title" "$artist"
        done
        ;;
    hostile-tags-lcd40x4)
        # Files made to harm the tag reading, played by a player that answers no
        # file-information query, so that the plug-in reads each file itself: MP4 atoms nested
        # 20,000 deep and chapters nested 5,000 deep (the player lives, and the playlist title
        # and the folder show), a compressed title that inflates to 200 MB (left out: the
        # playlist title and the tag's artist show), a small compressed title (it shows, as in
        # the preview), and texts not well-formed (what can be read, one ? a bad sequence).
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        tracks=$workroot/$case/tracks
        rm -rf "$tracks" && mkdir -p "$tracks" &&
            python3 "$(dirname "$0")/../../player/make_hostile_tags.py" "$tracks" ||
            fail "cannot write the hostile tag files"
        for song in nested.m4a inflating.mp3 compressed.mp3 broken_text.mp3 chapters.mp3; do
            printf '%s\n' "30|44|128|2|$(windows_path "$tracks/$song")|Playlist ${song%.*}"
        done > "$tracks/playlist.txt"
        ini=$(cat "$examples/lcd_40x4.ini") || fail "no example lcd_40x4.ini"
        steps=600:screen,700:next,1300:screen,1400:next,2000:screen,2100:next,2700:screen
        scenario=playlist-run run run 1 "${ini//\\/\\\\}" \
            "playlist=$(windows_path "$tracks/playlist.txt")" version=0x5013 fileinfo=0 \
            "steps=$steps,2800:next,3400:screen"
        expect_screen 600 "> +Playlist nested +" " +tracks +"
        expect_screen 1300 "> +Playlist inflating +" " +Band +"
        expect_screen 2000 "> +Small Title +" " +Band +"
        expect_screen 2700 "> +Caf\\? Noir\\? +" " +B\\?and +"
        expect_screen 3400 "> +Playlist chapters +" " +tracks +"
        ;;
    playlist-lcd40x4 | playlist-lcd40x4-sparse | playlist-vfd40x4)
        if [ "$case" = playlist-lcd40x4 ]; then
            export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
            run_playlist 1 lcd_40x4.ini
            stereo='\}' mono='\{' shuffle='%'
        elif [ "$case" = playlist-lcd40x4-sparse ]; then
            # A player that takes 5 ms for each answer, keeps shuffle and repeat to its queries
            # (no menu items) and gives no channel count: the panel follows it as it follows the
            # classic player, shuffle shows, and the channel icon shows nothing rather than mono.
            export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
            run_playlist 1 lcd_40x4.ini answers=sparse delay=5
            stereo=' ' mono=' ' shuffle='%'
        else
            # The module has three definable characters: the other icons never show.
            export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=vfd
            run_playlist 2 lcd_40x4.ini
            stereo=' ' mono=' ' shuffle=' '
        fi
        expect_screen 600 ">              Morning Tune             " \
            "                 Test Band              " "$elapsed / 00:30 {18}Track 1/2" \
            "$time_of_day {6}$stereo +$date_40"
        expect_screen 1100 "\|              Morning Tune             " \
            "                 Test Band              " "$elapsed / 00:30 {18}Track 1/2" \
            "$time_of_day {6}$stereo +$date_40"
        expect_screen 1900 ">               Night Train             " \
            "                Other Band              " "00:00 / 00:45 {18}Track 2/2" \
            "$time_of_day {6}$mono +$date_40"
        expect_screen 2600 ">               Night Train             " \
            "                Other Band              " "00:0[01] / 00:45 {18}Track 2/2" \
            "$time_of_day  $shuffle   $mono +$date_40"
        ;;
    playlist-lcd20x4)
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd20x4
        run_playlist 1 lcd_20x4.ini
        expect_screen 600 ">    Morning Tune   " "      Test Band     " "$elapsed / 00:30      \}" \
            "$time_of_day {7}1/2"
        expect_screen 1900 ">     Night Train   " "     Other Band     " "00:00 / 00:45      \{" \
            "$time_of_day {7}2/2"
        expect_screen 2600 ">     Night Train   " "     Other Band     " "00:0[01] / 00:45      \{" \
            "$time_of_day %     2/2"
        ;;
    playlist-lcd16x2)
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd16x2
        run_playlist 1 lcd_16x2.ini
        expect_screen 600 "> Test Band - Mo" "$elapsed/00:30  \}  "
        # The pause icon; by 1100 ms the marquee may have left its start (it holds 40 ticks there,
        # then steps every 6), so its window is not read here.
        expect_screen 1100 "\| .{14}" "$elapsed/00:30  \}  "
        expect_screen 1900 "> Other Band - N" "00:00/00:45  \{  "
        # The shuffle icon; the new track's marquee may have left its start by now.
        expect_screen 2600 "> .{14}" "00:0[01]/00:45  \{% "
        ;;
    standard-lcd16x2)
        # The 16 x 2 example, which has no [LCD] section, on a standard port: the busy flag
        # cannot be read, the writes are timed with the writer's own delays, and the panel drops
        # a byte that comes while it still executes the last. Banner and layout read as on a
        # bidirectional port.
        export DOTMQ_INPOUT_PORT=standard DOTMQ_INPOUT_PANEL=lcd16x2
        run_playlist 1 lcd_16x2.ini
        expect_banner 01 16
        expect_screen 600 "> Test Band - Mo" "$elapsed/00:30  \}  "
        expect_screen 1900 "> Other Band - N" "00:00/00:45  \{  "
        ;;
    states-lcd20x4)
        # A screen for each state on a 20 x 4 LCD: the title, the elapsed time and a progress
        # bar while playing; a 24-hour clock and a day-first date while stopped; the elapsed
        # time while paused. The play-status icon, from [PlayItems], stands in every screen.
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd20x4
        tracks=$workroot/$case/tracks
        make_tracks "$tracks"
        ini='[Panel]\nColumns=20\nLines=4\nTimeFormat=%H:%M:%S\nDateFormat=%d.%m.%Y\n'
        ini+='[PlayItems]\nitem1=16\nitem2=5\nitem2y=1\nitem3=26\nitem3y=2\nitem3length=20\n'
        ini+='iconx=19\nicony=0\n'
        ini+='[StopItems]\nitem1=15\nitem2=21\nitem2y=1\n'
        ini+='[StopStaticItems]\nitem1text=Stopped\nitem1y=3\n'
        ini+='[PauseItems]\nitem1=5\n[PauseStaticItems]\nitem1text=Paused\nitem1y=3\n'
        # Each screen 100 ms (five ticks of 20 ms) after the command that changes the state.
        scenario=playlist-run run run 1 "$ini" "playlist=$(windows_path "$tracks/playlist.txt")" \
            "steps=600:screen,700:stop,800:screen,900:play,1000:screen,1100:pause,1200:screen,1300:play,1400:screen"
        # The bar of a 30 s track some 2.5 s in: a full cell and a partial one, then blanks.
        expect_screen 600 "Morning Tune {7}>" "$elapsed {15}" ".. {18}" " {20}"
        expect_screen 800 "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] {11}#" \
            "[0-3][0-9]\.[01][0-9]\.[0-9]{4} {10}" " {20}" "Stopped {13}"
        # Play after a stop starts the track again: an empty bar.
        expect_screen 1000 "Morning Tune {7}>" "00:00 {15}" " {20}" " {20}"
        expect_screen 1200 "00:00 {14}\|" " {20}" " {20}" "Paused {14}"
        expect_screen 1400 "Morning Tune {7}>" "00:0[01] {15}" "[^ ]? +" " {20}"
        ;;
    vis-analyser)
        # Two lines of 40 bands at the bottom of a 40 x 4 panel.
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        ini='[Vis]\nSpectrumX=0\nSpectrumY=2\nSpectrumWidth=40\nSpectrumHeight=2\n'
        play sweep "$ini" sweep
        expect_moving '[0-7]' 3 4
        play silence "$ini" silence
        expect_flat '[0-7]' "|$blank|$(repeat 0 40)" 3 4
        ;;
    vis-scope)
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        ini='[Vis]\nOscilliscopeX=0\nOscilliscopeY=3\nOscilliscopeWidth=40\n'
        play sweep "$ini" sweep
        expect_moving '[0-7]' 4
        play silence "$ini" silence
        expect_flat '[0-7]' "|$(repeat 3 40)" 4
        ;;
    vis-mini-spectrum | vis-mini-scope)
        # Seven cells at the top left, each its own character: the pictures are in the glyphs.
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        if [ "$case" = vis-mini-spectrum ]; then
            ini='[Vis]\nSpectrumWidth=7\nMiniSpectrumX=0\nMiniSpectrumY=0\n'
            glyph=000000000000001f  # silence: the bottom dot of each column
        else
            ini='[Vis]\nOscilliscopeWidth=7\nMiniOscilliscopeX=0\nMiniOscilliscopeY=0\n'
            glyph=0000001f00000000  # silence: a line in row 3
        fi
        ini+='MiniVisBackBuffer=0\n'
        play sweep "$ini" sweep
        expect_moving '^|0123456' 1 5
        play silence "$ini" silence
        # The eighth character is never defined.
        glyphs=$(repeat x 7 | sed "s/x/$glyph/g")$(repeat 0 16)
        expect_flat '^|0123456' "|0123456$(repeat ' ' 33)|glyphs $glyphs" 1 5
        ;;
    profiles-lcd40x4)
        # Three hosts of the family that answer otherwise than the classic player, on the 40 x 4
        # example. An emulation of the interface that answers the title in UTF-8 whatever the
        # code page: the Greek letters reach the panel as its own characters. A visualization
        # driver that answers the version and "playing" only: no title, no length, and the
        # elapsed time the plug-in's own count. An older player that answers 1 to what it does
        # not know: no shuffle or repeat icon for the switch queries it cannot answer.
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        tracks=$workroot/$case/tracks
        make_tracks "$tracks"
        sox -n -r 44100 -c 2 "$tracks/tone.wav" synth 1 sine 440 &&
            lame --quiet -b 128 "$tracks/tone.wav" "$tracks/plain.mp3" ||
            fail "cannot make the test track (sox, lame)"
        printf '%s\n' "30|44|128|2|$(windows_path "$tracks/plain.mp3")|ΣΩ Müller 東" \
            > "$tracks/utf8.txt"
        ini=$(cat "$examples/lcd_40x4.ini") || fail "no example lcd_40x4.ini"
        scenario=playlist-run run utf8 1 "${ini//\\/\\\\}" \
            "playlist=$(windows_path "$tracks/utf8.txt")" steps=600:screen answers=utf8
        expect_screen 600 "> +$(printf '\xf6\xf4') M$(printf '\xf5')ller \? +"
        scenario=playlist-run run status 1 "${ini//\\/\\\\}" \
            "playlist=$(windows_path "$tracks/playlist.txt")" steps=600:screen,2600:screen \
            answers=status
        expect_screen 600 "> {39}" " {40}" "00:00 / 00:00 +Track 1/ *"
        expect_screen 2600 "> {39}" " {40}" "00:0[1-3] / 00:0[1-3] +Track 1/ *"
        scenario=playlist-run run ones 1 "${ini//\\/\\\\}" \
            "playlist=$(windows_path "$tracks/playlist.txt")" steps=600:screen answers=ones
        expect_screen 600 ">              Morning Tune             " \
            "                 Test Band              " "$elapsed / 00:30 {18}Track 1/2" \
            "$time_of_day {6}\} +$date_40"
        ;;
    close-during-init-lcd)
        # The player window is destroyed half a second into Init and no Quit comes: a second
        # after Init the panel is blank (the run ended itself, clearing as ClearOnQuit says),
        # and stays so when the library is unloaded.
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        ini=$(cat "$examples/lcd_40x4.ini") || fail "no example lcd_40x4.ini"
        scenario=close-during-init run run 1 "${ini//\\/\\\\}" closeat=500
        expect_screen 1000 "$blank" "$blank" "$blank" "$blank"
        expect_blank_at_exit
        ;;
    vfd-banner)
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=vfd
        run run 2 ''
        expect_banner fd
        expect_blank_at_exit
        ;;
    vfd-quit)
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=vfd
        expect_clear_on_quit 2 1 ''
        ;;
    vfd-no-panel)
        # Nothing on the connector: the Busy line floats, the module never answers. The run
        # must still start and end.
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=none
        run run 2 ''
        ;;
    lcd-banner)
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        run run 1 '[LCD]\nShowInit=0\n'
        expect_banner 01
        expect_blank_at_exit
        ;;
    lcd-quit)
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        expect_clear_on_quit 1 2 ''
        ;;
    lcd-show-init-no-port)
        export DOTMQ_INPOUT_PORT=none DOTMQ_INPOUT_PANEL=lcd40x4
        run run 1 '[LCD]\nShowInit=1\n' "box=No Parallel Port Detected."
        ;;
    lcd-show-init-bidirectional)
        export DOTMQ_INPOUT_PORT=bidirectional DOTMQ_INPOUT_PANEL=lcd40x4
        run run 1 '[LCD]\nShowInit=1\n' "box=Bi-Directional Parallel Port Detected!"
        expect_banner 01
        ;;
    *)
        fail "no case $case"
        ;;
esac
echo "PASSED: $case"
