#!/bin/bash
# The soak under Wine: dotmq-host.exe runs CYCLES display runs of every module of a copy of the
# DLL in a folder of its own (the soak rewrites the settings file beside it), and checks that
# what the process holds at the end is what it held at the start.
#
#   soak_run.sh SESSION STATE HOST PLUGIN WORKDIR CYCLES [LIMIT_SECONDS]
set -u
session=$1 state=$2 host=$3 plugin=$4 work=$5 cycles=$6 limit=${7:-120}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

rm -rf "$work" && mkdir -p "$work" && cp "$plugin" "$work/" || {
    echo "FAIL: cannot copy the plug-in to $work"
    exit 1
}
"$session" "$state" run "$host" soak "plugin=$(windows_path "$work/vis_Dotmq.dll")" \
    "cycles=$cycles" every=25 "limit=$limit"
