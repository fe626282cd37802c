#!/bin/bash
# dotmq-serial-panel's command line: --help names every option and exits 0; an option it does
# not know, a value out of range and a missing --link or --log are refused with one line and
# status 2, before any terminal is made.
#
#   serial_panel_cli.sh SERIAL_PANEL WORKDIR
set -u
panel=$1 work=$2

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot make $work"
help=$("$panel" --help) || fail "--help exits $?"
for option in --link --log --columns --lines --snapshot-ms --close-after-ms --help; do
    grep -q -- "$option" <<<"$help" || fail "--help does not name $option"
done

# refused EXPECTED ARG...: the panel started with ARGs exits 2 with one line saying EXPECTED.
refused() {
    local expected=$1
    shift
    local said status
    said=$("$panel" "$@" 2>&1)
    status=$?
    [ "$status" -eq 2 ] || fail "$* exits $status, not 2"
    [ "$(wc -l <<<"$said")" -eq 1 ] || fail "$* says more than one line: $said"
    grep -q -- "$expected" <<<"$said" || fail "$* says \"$said\", not $expected"
    [ ! -e tty ] || fail "$* made a terminal"
}
refused --link --log screens.txt
refused --log --link tty
refused --columns --link tty --log screens.txt --columns 41
refused --lines --link tty --log screens.txt --lines 0
refused --baud --link tty --log screens.txt --baud 9600
echo "PASS: the panel's command line"
