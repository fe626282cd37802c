#!/bin/bash
# The release as a user meets it: the installer run silently into a player's folder under Wine,
# the plug-in it installed loaded by the player simulator, the Start menu's entries started, the
# uninstaller, and the zip.
#
#   installer.sh SESSION STATE HOST PLUGIN TOOL INSTALLER ZIP SOURCE WORKDIR CASE PAGES SHORTCUT
#
# PLUGIN and TOOL are the DLL and dotmq.exe that the other Wine tests run; the packages must hold
# the same bytes. SOURCE is the top of the repository, where the shipped files come from. PAGES
# works the installer's pages (installer_pages_test), SHORTCUT starts a Start-menu entry
# (shortcut_run). CASE is one of
#   fresh       install into a player folder without settings, load the plug-in, start both
#               Start-menu entries (the check lints the installed settings clean), uninstall
#   plugins     /D= names the player's Plugins folder: the files go there, not into a Plugins
#               folder inside it
#   noplayer    /D= names a folder with no player in it: the silent install fails with status 2,
#               says why in its log and makes nothing
#   keep        a player folder with the user's own vis_Dotmq.ini: kept through both
#   registry    no /D: the folder comes from the player's registry entry
#   edited      the vis_Dotmq.ini the installer wrote, changed by the user: the uninstaller
#               keeps it and says so in its log
#   nofolder    no /D and no player anywhere: the silent install fails, says why in its log and
#               makes no folder
#   interactive no player anywhere, the installer's pages worked by PAGES: the directory page
#               asks, the display page takes the serial LCD, whose example becomes the settings
#               and which the Finish page names, with the guide offered; then uninstall
#   zip         the zip holds the shipped files, the DLL among them
set -u
session=$1 state=$2 host=$3 plugin=$4 tool=$5 installer=$6 zip=$7 source=$8 work=$9 case=${10}
pages=${11} shortcut=${12}

fail() {
    echo "FAIL: $*"
    exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
wine_run() { "$session" "$state" run "$@"; }

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dotmarquee'
uninstaller='Uninstall Dotmarquee.exe'
# The example that the silent installer makes the settings file of a folder that has none, as
# shipped.
default_settings=Dotmarquee/examples/lcd_40x4.ini
# The Start menu's entries, below its Programs folder.
check_entry="Dotmarquee/Check my settings.lnk"
guide_entry="Dotmarquee/Dotmarquee INI Guide.lnk"
# The INI Guide as one HTML page, beside the plug-in.
guide_page="Dotmarquee INI Guide.html"

# The files that the packages ship, as paths below the Plugins folder, sorted.
shipped_files() {
    {
        echo vis_Dotmq.dll
        echo vis_Dotmq.txt
        echo Dotmarquee/dotmq.exe
        echo "$guide_page"
        echo Dotmarquee/ini-guide.md
        for file in "$source"/docs/images/*.png; do
            [ -e "$file" ] && echo "Dotmarquee/images/$(basename "$file")"
        done
        for file in "$source"/examples/*.ini; do
            echo "Dotmarquee/examples/$(basename "$file")"
        done
    } | LC_ALL=C sort
}

# Each shipped file of the folder FOLDER (a Plugins folder or the unpacked zip) against its
# source: the DLL the tests ran, the pictures as they are, the texts with Windows line ends.
check_shipped() {
    local folder=$1 file
    while read -r file; do
        local want text=true
        case "$file" in
        vis_Dotmq.dll) want=$plugin text=false ;;
        Dotmarquee/dotmq.exe) want=$tool text=false ;;
        vis_Dotmq.txt | Dotmarquee/ini-guide.md) want="$source/docs/$(basename "$file")" ;;
        Dotmarquee/images/*) want="$source/docs/images/$(basename "$file")" text=false ;;
        Dotmarquee/examples/*) want="$source/examples/$(basename "$file")" ;;
        "$guide_page") want="$work/guide.html" text=false ;;
        esac
        if $text; then
            if grep -qv $'\r$' "$folder/$file"; then
                fail "$folder/$file has a line that does not end in CR LF"
            fi
            cmp -s <(sed 's/\r*$//' "$want") <(sed 's/\r$//' "$folder/$file") ||
                fail "$folder/$file is not $want"
        else
            cmp -s "$want" "$folder/$file" || fail "$folder/$file is not $want"
        fi
    done < <(shipped_files)
}

# The log that the installer and the uninstaller write in the user's temporary folder.
setup_log() {
    local temp
    temp=$(wine_run cmd /c echo %TEMP% | tr -d '\r') || return 1
    wine_run winepath -u "$temp\Dotmarquee-setup.log" | tr -d '\r'
}

# Leaves the installer nothing to find: no registry entry of the player, no player in the
# programs folder, and no entry in Add or Remove Programs that an earlier run left in the prefix.
# Prints the programs folders' player folders, which must stay absent.
no_player_anywhere() {
    wine_run reg delete 'HKCU\Software\Winamp' /f >/dev/null 2>&1
    wine_run reg delete 'HKLM\Software\Winamp' /f >/dev/null 2>&1
    wine_run reg delete "$uninstall_key" /f >/dev/null 2>&1
    local name folder
    for name in "Program Files" "Program Files (x86)"; do
        folder="$state/prefix/drive_c/$name/Winamp"
        rm -rf "$folder"
        echo "$folder"
    done
}

# Every file and folder below FOLDER with the checksums of the files: what a user would find.
snapshot() {
    (cd "$1" && find . -mindepth 1 -printf '%y %p\n' | LC_ALL=C sort &&
        find . -type f -exec sha256sum {} + | LC_ALL=C sort -k2)
}

# A player's folder as the player leaves it: its program, and a Plugins folder with another
# plug-in in it. SETTINGS, when given, becomes a vis_Dotmq.ini of the user's own.
prepare_player() {
    local folder=$1 settings=${2:-}
    rm -rf "$folder" && mkdir -p "$folder/Plugins" || fail "cannot make $folder"
    printf 'MZ the player\n' >"$folder/winamp.exe"
    printf 'MZ another plug-in\n' >"$folder/Plugins/vis_other.dll"
    if [ -n "$settings" ]; then
        printf '%s' "$settings" >"$folder/Plugins/vis_Dotmq.ini"
    fi
}

# Runs the installer silently. With FOLDER it installs there (/D=, which must come last and
# unquoted even with blanks: given to wine as separate words, it reaches the installer's
# command line as the user would type it).
install() {
    local folder=${1:-}
    echo "--- installing${folder:+ into $folder}"
    if [ -n "$folder" ]; then
        # shellcheck disable=SC2046 # the words of /D= on purpose
        wine_run "$installer" /S $(printf '/D=%s' "$(windows_path "$folder")") ||
            fail "the installer failed"
    else
        wine_run "$installer" /S || fail "the installer failed"
    fi
}

# The installed files: the shipped ones, the uninstaller, and the settings file when the folder
# had none (the example SETTINGS, the silent installer's unless given).
check_installed() {
    local folder=$1 had_settings=$2 settings=${3:-$default_settings}
    local plugins="$folder/Plugins"
    check_shipped "$plugins"
    [ -f "$plugins/$uninstaller" ] || fail "no uninstaller in $plugins"
    if ! $had_settings; then
        cmp -s "$plugins/$settings" "$plugins/vis_Dotmq.ini" ||
            fail "vis_Dotmq.ini is not the example $(basename "$settings")"
    fi
    wine_run reg query "$uninstall_key" >/dev/null 2>&1 || fail "no entry in Add or Remove Programs"
    echo "installed: $(cd "$plugins" && find . -type f | wc -l) files in $plugins"
}

# The plug-in as installed, loaded by the player simulator: its header and module list.
check_loads() {
    echo "--- loading the installed plug-in"
    wine_run "$host" header "plugin=$(windows_path "$1/Plugins/vis_Dotmq.dll")" ||
        fail "the installed plug-in does not load"
}

# Runs the uninstaller silently, which goes on from a copy of itself after its first process
# ends; waits until the folder is as it was before the install.
uninstall() {
    local folder=$1 before=$2
    echo "--- uninstalling"
    wine_run "$folder/Plugins/$uninstaller" /S || fail "the uninstaller failed"
    for _ in $(seq 150); do
        [ "$(snapshot "$folder")" = "$before" ] && break
        sleep 0.2
    done
    diff <(echo "$before") <(snapshot "$folder") ||
        fail "the uninstaller did not leave $folder as it was (< before, > after)"
    if wine_run reg query "$uninstall_key" >/dev/null 2>&1; then
        fail "the entry in Add or Remove Programs is still there"
    fi
}

# The Start menu's Programs folder for every user, as a path here.
start_menu() {
    local programs
    programs=$(wine_run "$shortcut" where | tr -d '\r') && [ -n "$programs" ] ||
        fail "cannot find the Start menu"
    wine_run winepath -u "$programs" | tr -d '\r'
}

# Both Start-menu entries started as a user starts them: the check lints the installed settings
# file clean, for the module MODULE, and the guide's entry opens the page beside the plug-in.
check_start_menu() {
    local folder=$1 module=$2 programs output
    programs=$(start_menu)
    echo "--- the Start menu's entries in $programs"
    output=$(wine_run "$shortcut" run "$(windows_path "$programs/$check_entry")" 2>&1) ||
        fail "the settings check did not run clean: $output"
    grep -q "arguments: .*lint --module $module .*vis_Dotmq.ini" <<<"$output" ||
        fail "the settings check does not lint the installed file for $module: $output"
    grep -q 'vis_Dotmq.ini: clean' <<<"$output" || fail "the settings check says: $output"
    echo "$output"
    output=$(wine_run "$shortcut" run "$(windows_path "$programs/$guide_entry")" 2>&1) ||
        fail "the guide's entry: $output"
    grep -qi "target: .*Plugins.$guide_page" <<<"$output" ||
        fail "the guide's entry does not open the page beside the plug-in: $output"
    echo "$output"
}

rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"
# The guide's page as the release makes it from the Markdown now.
bash "$source/scripts/guide_html.sh" "$source/docs/ini-guide.md" "$work/guide.html" ||
    fail "cannot make the guide's page"
log=$(setup_log) && [ -n "$log" ] || fail "cannot find the temporary folder under Wine"
rm -f "$log"
case "$case" in
fresh)
    player="$work/Program Files/Player"
    prepare_player "$player"
    before=$(snapshot "$player")
    install "$player"
    check_installed "$player" false
    check_loads "$player"
    check_start_menu "$player" lcd
    uninstall "$player" "$before"
    [ ! -e "$(start_menu)/Dotmarquee" ] || fail "the uninstaller left the Start menu's entries"
    ;;
plugins)
    player="$work/Plugins Given"
    prepare_player "$player"
    before=$(snapshot "$player")
    install "$player/Plugins"
    [ ! -e "$player/Plugins/Plugins" ] || fail "the installer made a Plugins folder in Plugins"
    check_installed "$player" false
    uninstall "$player" "$before"
    ;;
noplayer)
    folder="$work/No Player Here"
    rm -rf "$folder" && mkdir -p "$folder" || fail "cannot make $folder"
    echo "--- installing into a folder with no player"
    # shellcheck disable=SC2046 # the words of /D= on purpose
    wine_run "$installer" /S $(printf '/D=%s' "$(windows_path "$folder")")
    code=$?
    [ "$code" -eq 2 ] || fail "the silent install into a folder with no player exited $code, not 2"
    [ -z "$(ls -A "$folder")" ] || fail "the installer made $(ls -A "$folder") in $folder"
    if wine_run reg query "$uninstall_key" >/dev/null 2>&1; then
        fail "the failed install made an entry in Add or Remove Programs"
    fi
    grep -q "no player in .*No Player Here" "$log" ||
        fail "the log says nothing of the folder with no player: $(cat "$log" 2>&1)"
    echo "exit code $code; the log: $(cat "$log")"
    ;;
keep)
    player="$work/My Player"
    prepare_player "$player" $'[Panel]\r\nColumns=16\r\nLines=2\r\n'
    cp "$player/Plugins/vis_Dotmq.ini" "$work/own.ini"
    before=$(snapshot "$player")
    install "$player"
    check_installed "$player" true
    cmp -s "$work/own.ini" "$player/Plugins/vis_Dotmq.ini" ||
        fail "the installer changed the user's vis_Dotmq.ini"
    uninstall "$player" "$before"
    ;;
registry)
    player="$work/Player From The Registry"
    prepare_player "$player"
    before=$(snapshot "$player")
    wine_run reg add 'HKCU\Software\Winamp' /ve /d "$(windows_path "$player")" /f >/dev/null ||
        fail "cannot write the player's registry entry"
    trap "wine_run reg delete 'HKCU\\Software\\Winamp' /f >/dev/null 2>&1" EXIT
    install
    check_installed "$player" false
    uninstall "$player" "$before"
    ;;
edited)
    player="$work/Edited Player"
    prepare_player "$player"
    install "$player"
    check_installed "$player" false
    # The user's edit: one line more at the end.
    printf 'TickDelay=50\r\n' >>"$player/Plugins/vis_Dotmq.ini"
    cp "$player/Plugins/vis_Dotmq.ini" "$work/edited.ini"
    # What the folder must be afterwards: as before the install, with the edited file.
    expected="$work/expected"
    prepare_player "$expected"
    cp "$work/edited.ini" "$expected/Plugins/vis_Dotmq.ini"
    uninstall "$player" "$(snapshot "$expected")"
    cmp -s "$work/edited.ini" "$player/Plugins/vis_Dotmq.ini" ||
        fail "the uninstaller changed the edited vis_Dotmq.ini"
    grep -q "kept the settings file .*vis_Dotmq.ini: it was changed after it was installed" \
        "$log" || fail "the log does not say that the edited settings were kept: $(cat "$log")"
    ;;
nofolder)
    mapfile -t programs < <(no_player_anywhere)
    echo "--- installing with no player to be found"
    wine_run "$installer" /S
    code=$?
    [ "$code" -ne 0 ] || fail "the silent install with no player folder exited 0"
    for folder in "${programs[@]}"; do
        [ ! -e "$folder" ] || fail "the installer made $folder"
    done
    if wine_run reg query "$uninstall_key" >/dev/null 2>&1; then
        fail "the failed install made an entry in Add or Remove Programs"
    fi
    grep -q "no player folder found" "$log" ||
        fail "the log says nothing of the missing player folder: $(cat "$log" 2>&1)"
    echo "exit code $code; the log: $(cat "$log")"
    ;;
interactive)
    [ -n "$pages" ] || fail "no program to work the installer's pages"
    mapfile -t programs < <(no_player_anywhere)
    player="$work/Chosen Player"
    prepare_player "$player"
    before=$(snapshot "$player")
    echo "--- installing page by page"
    wine_run "$pages" "$installer" "$(windows_path "$player")" || fail "the installer's pages"
    for folder in "${programs[@]}"; do
        [ ! -e "$folder" ] || fail "the installer made $folder"
    done
    check_installed "$player" false Dotmarquee/examples/serial_20x4.ini
    uninstall "$player" "$before"
    ;;
zip)
    mkdir -p "$work/unpacked" && (cd "$work/unpacked" && cmake -E tar xf "$zip") ||
        fail "cannot unpack $zip"
    diff <(shipped_files) <(cd "$work/unpacked" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) ||
        fail "the zip does not hold exactly the shipped files (< shipped, > in the zip)"
    check_shipped "$work/unpacked"
    ;;
*)
    fail "unknown case $case"
    ;;
esac
echo "PASSED: $case"
