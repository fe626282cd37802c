#!/bin/bash
# The plug-in reads vis_Dotmq.ini from the folder it was loaded from, whatever the player's
# working folder: the LCD module's ShowInit=1 shows the probe box only when the file lies beside
# the DLL. The player folder has blanks in its name, as "Program Files" has.
#
#   settings_beside_dll.sh SESSION STATE HOST PLUGIN WORKDIR
set -u
session=$1 state=$2 host=$3 plugin=$4 work=$5

fail() {
    echo "FAIL: $*"
    exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# run FOLDER BOX: the LCD module's display run with the DLL copied into FOLDER, from the working
# folder $work/elsewhere; BOX is the probe box it must show (empty: none).
run() {
    local folder=$1 box=$2
    mkdir -p "$folder" && cp "$plugin" "$folder/" || fail "cannot copy the plug-in to $folder"
    echo "--- the plug-in in $folder"
    (cd "$work/elsewhere" &&
        "$session" "$state" run "$host" panel-run "plugin=$(windows_path "$folder/vis_Dotmq.dll")" \
            module=1 "box=$box") || fail "the run with the plug-in in $folder"
}

rm -rf "$work" && mkdir -p "$work/elsewhere" || fail "cannot make $work"
show_init='[LCD]\nShowInit=1\n'

beside="$work/Program Files/Player/Plugins"
mkdir -p "$beside" && printf '%b' "$show_init" >"$beside/vis_Dotmq.ini"
run "$beside" "No Parallel Port Detected."

# The same file in the working folder only: not read.
printf '%b' "$show_init" >"$work/elsewhere/vis_Dotmq.ini"
run "$work/Other Player/Plugins" ""
echo "PASSED: settings beside the DLL"
