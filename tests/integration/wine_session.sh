#!/bin/bash
# One Wine session for the integration tests: a private X server and a Wine prefix inside the
# build folder, shared by every test of one ctest run.
#
#   wine_session.sh STATE_DIR start          starts Xvfb and a wineserver, makes the prefix once
#   wine_session.sh STATE_DIR run PROGRAM... runs a Win32 program under Wine in that session
#   wine_session.sh STATE_DIR stop           ends the wineserver and the X server it started
#
# The prefix is STATE_DIR/prefix; the X server's display number and process id are kept in
# STATE_DIR so that every test finds the one display, and stop ends exactly that server.
set -u

state=$1
command=$2
shift 2

export WINEPREFIX="$state/prefix"
export HOME="${HOME:-$state}"  # Wine needs a home folder; a bare CI environment may lack one
export WINEDEBUG=-all
# No prompts to install the .NET and HTML engines into a new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
display_file="$state/display"
pid_file="$state/xvfb.pid"

# The X server we started, if it still runs.
our_xvfb() {
    [ -s "$pid_file" ] || return 1
    local pid
    pid=$(cat "$pid_file")
    tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q '^Xvfb ' && echo "$pid"
}

stop_session() {
    [ -d "$WINEPREFIX" ] && wineserver -k >/dev/null 2>&1
    local pid
    if pid=$(our_xvfb); then
        kill "$pid"
    fi
    rm -f "$pid_file" "$display_file"
}

case "$command" in
start)
    mkdir -p "$state"
    stop_session  # whatever a broken earlier run left
    # Every descriptor goes to a log, so ctest does not wait on a pipe that the server holds.
    setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 \
        3>"$display_file" </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$pid_file"
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        echo "Xvfb did not start:" >&2
        cat "$state/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$(cat "$display_file")"
    echo "X server on $DISPLAY"
    if [ ! -f "$WINEPREFIX/.dotmq-ready" ]; then
        echo "making the Wine prefix $WINEPREFIX"
        wineboot -i </dev/null >"$state/wineboot.log" 2>&1 || { cat "$state/wineboot.log" >&2; exit 1; }
        # A virtual desktop: with no window manager on the X server, closing a top-level X
        # window waits seconds for the manager that never answers; inside a desktop it does not.
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 &&
            wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
                >/dev/null 2>&1 || exit 1
        wineserver -w
        touch "$WINEPREFIX/.dotmq-ready"
    fi
    # A persistent wineserver, and the desktop and services processes that the first Wine
    # program brings up, all started here with no link to a test's output (ctest would wait for
    # them to close it). The server goes by itself a minute after its last client if stop never
    # comes.
    setsid wineserver -p60 </dev/null >/dev/null 2>&1
    wine reg query 'HKCU\Software\Wine\Explorer' </dev/null >/dev/null 2>&1
    ;;
run)
    if [ ! -s "$display_file" ]; then
        echo "no Wine session: run the wine_session fixture first" >&2
        exit 1
    fi
    export DISPLAY=":$(cat "$display_file")"
    exec wine "$@" </dev/null
    ;;
stop)
    stop_session
    ;;
*)
    echo "usage: $0 STATE_DIR start|run PROGRAM...|stop" >&2
    exit 2
    ;;
esac
