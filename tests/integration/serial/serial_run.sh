#!/bin/bash
# One Wine integration case of the serial LCD module, end to end: a pseudo-terminal made by
# dotmq-serial-panel, its other end linked as COM5 (or COM12) of the session's Wine prefix, vis_Dotmq.dll in
# dotmq-host.exe opening that port through Wine's own serial layer, and the bytes it wrote read
# into the emulated module, whose screens go to a log.
#
#   serial_run.sh SESSION STATE HOST PLUGIN PANEL WORKROOT CASE
#
# SESSION and STATE are the Wine session script and its state folder (the session must have
# been started); PANEL is the native dotmq-serial-panel; the case runs in WORKROOT/CASE.
set -u
session=$1 state=$2 host=$3 plugin=$4 panel=$5 workroot=$6 case=$7
export LC_ALL=C

source "$(dirname "${BASH_SOURCE[0]}")/../screen_log.sh"

com=com5
caption="Serial LCD Initialize Result"
blank=$(printf '%20s' '')

# run NAME INI [panel option ...] -- [scenario argument ...]: one display run in
# WORKROOT/CASE/NAME with the module at the far end of $com, snapshotted every 40 ms (no module
# when the panel options are "none"), the scenario $scenario (panel-run by default) of module 3.
run() {
    local name=$1 ini=$2
    shift 2
    local panel_options=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        panel_options+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    dir=$workroot/$case/$name
    rm -rf "$dir" && mkdir -p "$dir" || fail "cannot make $dir"
    cp "$plugin" "$dir/" || fail "cannot copy the plug-in"
    printf '%b' "$ini" > "$dir/vis_Dotmq.ini"
    log=$dir/screens.txt
    local link=$state/prefix/dosdevices/$com bridge=
    rm -f "$link"
    if [ "${panel_options[0]:-}" != none ]; then
        "$panel" --link "$link" --log "$log" --snapshot-ms 40 "${panel_options[@]}" > "$dir/panel.txt" 2>&1 &
        bridge=$!
        for _ in $(seq 50); do
            [ -L "$link" ] && break
            sleep 0.1
        done
        [ -L "$link" ] || fail "dotmq-serial-panel made no $com"
    fi
    echo "--- run $name: ${panel_options[*]:-module on $com}"
    local started=$SECONDS
    timeout 100 "$session" "$state" run "$host" "${scenario:-panel-run}" \
        "plugin=$(windows_path "$dir/vis_Dotmq.dll")" module=3 "$@" > "$dir/host.txt" 2>&1
    local status=$?
    took=$((SECONDS - started))
    cat "$dir/host.txt"
    if [ -n "$bridge" ]; then
        kill "$bridge" 2>/dev/null
        wait "$bridge"
        rm -f "$link"
    fi
    [ $status -eq 0 ] || fail "dotmq-host ended with $status"
}

# The banner: the name centred on line 0 and the credit line (custom character 1 first) on
# line 1, in a screen that was shown and then cleared; the circled C defined in character 1.
expect_banner() {
    local line0 line1
    line0=$(centered 20 "Dotmarquee")
    line1=$(centered 20 "$(printf '\x01') 2026 Dotcrew")
    grep -q -x -F -e "$line0" "$log" || fail "the name never stood centred on line 0"
    # A snapshot may catch the credit line on its way down a slow line: one must show it whole.
    grep -a -A1 -x -F -e "$line0" "$log" | grep -q -x -F -e "$line1" ||
        fail "line 1 under the name was never the credit line: $(grep -a -A1 -x -F -e "$line0" "$log")"
    grep -q -E '^glyphs .{16}0e1117191917110e' "$log" || fail "character 1 never held the circled C"
    echo "seen: the banner"
}

last_screen() { sed -n '/^== at exit$/,$p' "$log" | tail -n +2; }

grid='[Panel]\nColumns=20\nLines=4\n'

case $case in
    banner-quit)
        # A static text stands until Quit; by default Quit clears it, with ClearOnQuit=0 it stays.
        kept="[PlayStaticItems]\nitem1text=Kept\nitem1x=0\nitem1y=2\n"
        run keep "${grid}ClearOnQuit=0\n[Serial]\nPort=COM5\n$kept"
        expect_banner
        [ "$(last_screen | sed -n 3p)" = "Kept$(printf '%16s' '')" ] ||
            fail "with ClearOnQuit=0 the text went: $(last_screen)"
        run clear "$grid[Serial]\nPort=COM5\n$kept"
        expect_banner
        [ "$(last_screen)" = "$(printf '%s\n%s\n%s\n%s' "$blank" "$blank" "$blank" "$blank")" ] ||
            fail "the panel was not blank at the end: $(last_screen)"
        echo "seen: the text kept with ClearOnQuit=0 and cleared by default"
        ;;
    show-init)
        # A port number of two digits, which Windows opens only by its device name \\.\COM12.
        com=com12
        run opened "$grid[Serial]\nPort=COM12\nBaud=9600\nShowInit=1\n" -- \
            "box=Serial LCD on COM12 at 9600 baud." "caption=$caption"
        expect_banner
        com=com5
        # Wine's words for a port that is not there.
        run no-port "$grid[Serial]\nPort=COM9\nShowInit=1\n" none -- \
            "box=Serial port COM9 could not be opened: File not found." "caption=$caption"
        ;;
    layout-spectrum)
        # A static text, the play-status icon and the spectrum analyser on the bottom line,
        # while a sweep plays.
        ini="$grid[Serial]\nPort=COM5\n[PlayStaticItems]\nitem1text=Serial panel\nitem1x=0\n"
        ini+="item1y=0\n[PlayItems]\niconx=19\nicony=0\n[Vis]\nSpectrumX=0\nSpectrumY=3\n"
        ini+="SpectrumWidth=20\nSpectrumHeight=1\n"
        song=$(song_frames sweep) || exit 1
        scenario=play-frames run play "$ini" -- "frames=$song"
        expect_banner
        pictures 1 | grep -q -e '^|Serial panel       [0-7]$' ||
            fail "the text and the play icon never stood on line 0"
        distinct=$(pictures 4 | grep -e '[0-7]' | sort -u | wc -l)
        echo "seen: $distinct different spectrum lines while the sweep played"
        [ "$distinct" -ge 5 ] || fail "the spectrum did not move with the sweep"
        ;;
    unplugged)
        # The terminal goes 2.5 s into the run, while the sweep plays: the run goes on, Quit ends
        # within its bound: the banner, 3 s of frames and Quit take about 5 s, and the host ends
        # the scenario as failed past 10.
        song=$(song_frames sweep) || exit 1
        scenario=play-frames run play "$grid[Serial]\nPort=COM5\n[Vis]\nSpectrumX=0\nSpectrumY=3\nSpectrumWidth=20\n" \
            --close-after-ms 2500 -- "frames=$song" limit=10
        grep -q -x -e '== closed' "$log" || fail "the terminal was never closed"
        echo "the run took $took s"
        ;;
    *)
        fail "no case $case"
        ;;
esac
echo "PASSED: $case"
