#!/bin/bash
# Makes the release: the installer Dotmarquee-VERSION-setup.exe and a zip of the same files for
# those who install by hand.
#
#   bash scripts/package.sh                    builds the 32-bit Windows build's dist target and
#                                              puts both under build/dist/
#   bash scripts/package.sh DLL TOOL VERSION OUT
#                                              packages the plug-in DLL and the tools TOOL
#                                              (dotmq.exe) into the folder OUT; the dist target
#                                              of the win32 build runs this
#
# Both hold the files in the layout of the player's Plugins folder: vis_Dotmq.dll, vis_Dotmq.txt,
# the INI Guide as one HTML page, and a folder Dotmarquee with dotmq.exe, the guide's Markdown,
# its pictures and the example settings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -eq 0 ]; then
    cd "$root"
    source scripts/lib.sh
    dotmq_setup
    dotmq_build -q win32 --target dist
    mkdir -p build/dist
    cp build/win32/dist/Dotmarquee-*-setup.exe build/win32/dist/Dotmarquee-*.zip build/dist/
    echo "package: $(ls "$PWD"/build/dist/* | tr '\n' ' ')"
    exit 0
fi
if [ $# -ne 4 ]; then
    echo "usage: $0 [DLL TOOL VERSION OUT]" >&2
    exit 2
fi
dll=$1 tool=$2 version=$3 out=$4

# The guide's page beside the plug-in, where a user looks first; the installer's Finish page
# offers to open it.
guide_page="Dotmarquee INI Guide.html"

# The examples, one of which (the user's pick on the installer's page) becomes vis_Dotmq.ini in a
# Plugins folder that has none.
examples="Dotmarquee/examples"

# Texts for Windows get Windows line ends: the Notepad of older systems shows a file with bare
# line feeds as one long line.
windows_text() { sed 's/\r*$/\r/' "$1" >"$2"; }

stage="$out/stage"
rm -rf "$stage" && mkdir -p "$stage/Dotmarquee/examples"
cp "$dll" "$stage/vis_Dotmq.dll"
cp "$tool" "$stage/Dotmarquee/dotmq.exe"
cp "$root/docs/vis_Dotmq.txt" "$stage/"
bash "$root/scripts/guide_html.sh" "$root/docs/ini-guide.md" "$stage/$guide_page"
windows_text "$root/docs/ini-guide.md" "$stage/Dotmarquee/ini-guide.md"
if [ -d "$root/docs/images" ]; then
    cp -r "$root/docs/images" "$stage/Dotmarquee/"
fi
for example in "$root"/examples/*.ini; do
    windows_text "$example" "$stage/Dotmarquee/examples/$(basename "$example")"
done

# The installer's file list: one File line per staged file, and in the uninstaller one Delete
# per file and one RMDir per folder, deepest first, so that a folder goes only when emptied.
files="$out/files.nsh"
windows() { printf '%s' "${1//\//\\}"; }
{
    echo "!macro DotmqInstallFiles"
    (cd "$stage" && find . -type f | sed 's|^\./||' | sort) | while read -r file; do
        folder=$(dirname "$file")
        if [ "$folder" = . ]; then
            echo "    SetOutPath \"\$INSTDIR\\Plugins\""
        else
            echo "    SetOutPath \"\$INSTDIR\\Plugins\\$(windows "$folder")\""
        fi
        echo "    File \"$stage/$file\""
    done
    echo "    SetOutPath \"\$INSTDIR\\Plugins\""
    echo "!macroend"
    echo "!macro DotmqRemoveFiles"
    (cd "$stage" && find . -type f | sed 's|^\./||' | sort) | while read -r file; do
        echo "    Delete \"\$INSTDIR\\$(windows "$file")\""
    done
    (cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | sort -r) | while read -r folder; do
        echo "    RMDir \"\$INSTDIR\\$(windows "$folder")\""
    done
    echo "!macroend"
} >"$files"

installer="$out/Dotmarquee-$version-setup.exe"
makensis -V2 -NOCD "-DVERSION=$version" "-DOUTFILE=$installer" "-DLICENSE=$root/LICENSE" \
    "-DFILES=$files" "-DEXAMPLES=$stage/$examples" "-DGUIDE_PAGE=$guide_page" \
    "$root/docs/installer.nsi"

zip="$out/Dotmarquee-$version.zip"
rm -f "$zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip -- *)
