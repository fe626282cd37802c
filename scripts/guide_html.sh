#!/bin/bash
# Makes the INI Guide's page for Windows users, who have a browser but nothing that opens a .md
# file: one self-contained HTML file, its pictures and its style inside it, so that it reads
# the same wherever it is copied.
#
#   bash scripts/guide_html.sh GUIDE.md PAGE.html    pictures are looked for beside GUIDE.md
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
guide=$(realpath "$1")
page=$2

# GitHub's flavour of Markdown, the one the guide is written in: its tables, and heading
# anchors made the way the guide's own contents links expect them.
pandoc --from gfm --to html5 --standalone --self-contained \
    --resource-path "$(dirname "$guide")" \
    --metadata pagetitle="$(sed -n 's/^# //p;q' "$guide")" \
    --css "$root/docs/guide.css" --variable lang=en \
    --output "$page" "$guide"
