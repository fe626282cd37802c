#!/bin/bash
# Builds everything: the native build (tests, tools) and the 32-bit Windows build (the plug-in
# vis_Dotmq.dll and the player simulator dotmq-host.exe), then plays a demo track through the
# plug-in's own code in the terminal (scripts/demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
for preset in native win32; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$jobs"
done

bash scripts/demo.sh

cat <<TEXT

To install it into a player, copy vis_Dotmq.dll into the player's Plugins folder, with your
vis_Dotmq.ini beside it (the plug-in reads its settings from the folder it was loaded from),
then pick "Dotmarquee v1.00" and one of its modules in the player's visualization settings.
TEXT
