#!/bin/bash
# One Wine case of the window module: vis_Dotmq.dll inside dotmq-host.exe with a settings file
# beside it, the simulation window seen on the screen of the Wine session and compared pixel for
# pixel with the picture its font predicts. The screenshots stay in WORKROOT/CASE.
#
#   window_run.sh SESSION STATE HOST PLUGIN WORKROOT CASE
set -u
session=$1 state=$2 host=$3 plugin=$4 workroot=$5 case=$6

fail() {
    echo "FAIL: $*"
    exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# run INI [name=value ...]: the window-run scenario with INI as the settings file; the rest are
# what the window must come out as.
run() {
    local ini=$1
    shift
    dir=$workroot/$case
    rm -rf "$dir" && mkdir -p "$dir" || fail "cannot make $dir"
    cp "$plugin" "$dir/" || fail "cannot copy the plug-in"
    printf '%b' "$ini" >"$dir/vis_Dotmq.ini"
    timeout 100 "$session" "$state" run "$host" window-run \
        "plugin=$(windows_path "$dir/vis_Dotmq.dll")" "png=$(windows_path "$dir/$case")" "$@" \
        >"$dir/host.txt" 2>&1
    local status=$?
    cat "$dir/host.txt"
    [ $status -eq 0 ] || fail "dotmq-host ended with $status"
}

case $case in
    defaults)  # 40 x 4 at zoom 1, among the other windows, with a label of the layout
        run '[PlayStaticItems]\nitem1text=Window (LCD Simulation)\nitem1x=8\nitem1y=2\n' \
            'line2=        Window (LCD Simulation)'
        ;;
    zoom3-on-top)  # "AlwaysOnTop" 2 counts as on
        run '[Window]\nWindowZoom=3\nAlwaysOnTop=2\n[Panel]\nColumns=20\nLines=2\n[PlayStaticItems]\nitem1text={[0123]}\nitem1x=12\nitem1y=1\n' \
            columns=20 lines=2 zoom=3 topmost=1 'line1=            {[0123]}'
        ;;
    zoom0)  # below 1 gives 1
        run '[Window]\nWindowZoom=0\n[Panel]\nColumns=20\nLines=2\n' columns=20 lines=2 zoom=1
        ;;
    zoom9)  # above 8 gives 8
        run '[Window]\nWindowZoom=9\n[Panel]\nColumns=20\nLines=2\n' columns=20 lines=2 zoom=8
        ;;
    wide)  # a window far wider than the screen: its size is checked, its pixels cannot be
        run '[Window]\nWindowZoom=6\n[Panel]\nColumns=799\nLines=64\n' columns=799 lines=64 zoom=6
        ;;
    widest)  # zoom 8 would make the window 41987 pixels wide: it takes zoom 6, 31747 pixels
        run '[Window]\nWindowZoom=8\n[Panel]\nColumns=1024\nLines=4\n' columns=1024 lines=4 zoom=6
        ;;
    *)
        fail "no case $case"
        ;;
esac
echo "PASSED: $case"
