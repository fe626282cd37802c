#!/bin/bash
# Builds what users run: the native tools as a release build (build/release: dotmq,
# dotmq-serial-panel and dotmq-frames, optimised and without the sanitizers of the test build),
# the 32-bit Windows build (the plug-in vis_Dotmq.dll and the player simulator dotmq-host.exe)
# and the release under build/dist/, then plays a demo track through the plug-in's own code in
# the terminal (scripts/demo.sh). The test build (build/native) is scripts/test.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

dotmq_setup
for preset in release win32; do
    dotmq_build "$preset"
done

bash scripts/package.sh
bash scripts/demo.sh

cat <<TEXT
The tools:            $PWD/build/release/dotmq (preview, lint, chart)
                      $PWD/build/release/dotmq-serial-panel
                      $PWD/build/release/dotmq-frames
The release:          $PWD/build/dist/ (the installer Dotmarquee-*-setup.exe and a zip of the
                      same files)

To install it into a player, run the installer on Windows, or copy vis_Dotmq.dll into the
player's Plugins folder with your vis_Dotmq.ini beside it (the plug-in reads its settings from
the folder it was loaded from); then pick "Dotmarquee v1.00" and one of its modules in the
player's visualization settings. docs/ini-guide.md tells how to write vis_Dotmq.ini.
TEXT
