# What the Wine cases of the panel modules share, sourced by their runners: the failure line,
# Wine's name for a Unix path, a line of the banner, the snapshots of the screen log that the
# emulated panels write, and the frames of a test song. A runner sets `log` (the screen log),
# `workroot` and `case`.

fail() {
    echo "FAIL: $*"
    exit 1
}

# Z: is Wine's drive for the Unix root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# centered WIDTH TEXT: the text centred on a line of WIDTH columns, as the banner places it.
centered() {
    local width=$1 text=$2
    local left=$(( (width - ${#text}) / 2 ))
    printf '%*s%s%*s' "$left" '' "$text" $(( width - left - ${#text} )) ''
}

# pictures LINE...: the given lines (from 1; the glyphs line follows the screen's) of every
# snapshot of the last run, joined by "|" into one text line per snapshot, with the custom
# character codes 0 to 7 shown as digits.
pictures() {
    tr '\000-\007' '01234567' < "$log" | awk -v want="$*" '
        BEGIN { n = split(want, lines, " ") }
        function flush() { if (picture != "") print picture; picture = "" }
        /^== / { flush(); snapshot = ($0 == "== snapshot"); line = 0; next }
        snapshot { line++; for (i = 1; i <= n; i++) if (lines[i] == line) picture = picture "|" $0 }
        END { flush() }'
}

# song_frames SONG: makes the frames of the test song SONG (scripts/make_test_audio.sh) with the
# native dotmq-frames, $DOTMQ_FRAMES_TOOL, and prints their Wine path; run in $(...), it says
# what failed on the standard error, and the caller ends on its status.
song_frames() {
    local song=$1 songs=$workroot/$case/songs
    [ -x "${DOTMQ_FRAMES_TOOL:-}" ] ||
        fail "no dotmq-frames at ${DOTMQ_FRAMES_TOOL:-}: build the native preset first" >&2
    [ -s "$songs/$song.wav" ] ||
        bash "$(dirname "${BASH_SOURCE[0]}")/../../scripts/make_test_audio.sh" "$songs" >&2 ||
        fail "cannot make the test songs" >&2
    "$DOTMQ_FRAMES_TOOL" "$songs/$song.wav" "$songs/$song.frames" >&2 ||
        fail "cannot make the frames" >&2
    windows_path "$songs/$song.frames"
}
