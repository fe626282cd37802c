#!/bin/bash
# Dragging the simulation window with a real mouse: the X server's pointer, moved by xdotool,
# presses the left button on the window, moves and lets go; the window's top-left corner must
# move by as much. Moving without the button must move nothing.
#
#   window_drag.sh SESSION STATE PROGRAM PLUGIN WORKDIR
set -u
session=$1 state=$2 program=$3 plugin=$4 work=$5

fail() {
    echo "FAIL: $*"
    [ -n "${held:-}" ] && { touch "$work/stop"; wait "$held"; }
    exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
position() { tr -d '\r' <"$work/position" 2>/dev/null; }  # the file has DOS line ends
# Waits until the position file says $1 (at most 3 s); prints what it says.
settle_at() {
    for _ in $(seq 150); do
        [ "$(position)" = "$1" ] && break
        sleep 0.02
    done
    position
}

rm -rf "$work" && mkdir -p "$work" && cp "$plugin" "$work/" || fail "cannot make $work"
export DISPLAY=":$(cat "$state/display")"
"$session" "$state" run "$program" "$(windows_path "$work/vis_Dotmq.dll")" \
    "$(windows_path "$work/position")" "$(windows_path "$work/stop")" >"$work/program.txt" 2>&1 &
held=$!
for _ in $(seq 250); do
    [ -s "$work/position" ] && break
    sleep 0.02
done
sleep 0.5  # the banner is up; the window stands where Init put it
read -r x y <<<"$(position)" || fail "the window never showed"
echo "window at $x $y"

# Grab it 10, 5 into the window, carry it by 50, 40 in a few steps, let go.
xdotool mousemove $((x + 10)) $((y + 5)) && sleep 0.2
xdotool mousedown 1 && sleep 0.2
for step in 1 2 3 4 5; do
    xdotool mousemove $((x + 10 + step * 10)) $((y + 5 + step * 8)) && sleep 0.05
done
xdotool mouseup 1
seen=$(settle_at "$((x + 50)) $((y + 40))")
echo "after the drag: $seen"
[ "$seen" = "$((x + 50)) $((y + 40))" ] || fail "the drag moved the window to $seen, not by 50, 40"

# The button is up: the pointer moves alone.
xdotool mousemove $((x + 200)) $((y + 120)) && sleep 0.5
seen=$(position)
echo "after a move without the button: $seen"
[ "$seen" = "$((x + 50)) $((y + 40))" ] || fail "the window followed the pointer without the button"

touch "$work/stop"
wait "$held" || { cat "$work/program.txt"; fail "the program ended with $?"; }
cat "$work/program.txt"
echo "PASSED: dragging the window"
