#!/bin/bash
# Installs what the builds and tests need from Debian's packages, when it is missing.
# Idempotent: with everything there it only checks and returns at once. Run as root on Debian 12.
set -euo pipefail

packages=(
    cmake g++ make                               # the native build
    libgtest-dev libgmock-dev libbenchmark-dev   # tests and benchmarks
    g++-mingw-w64-i686-win32 binutils-mingw-w64-i686  # the 32-bit Windows build, objdump
    g++-mingw-w64-i686-posix                     # dotmq.exe: the tools' threads for Windows
    wine wine32                                  # running the DLL in a real Win32 process
    xvfb xauth xdotool                           # a display for its windows, a mouse on it
    clang libclang-rt-dev                        # the fuzz targets (libFuzzer, sanitizers)
    id3v2 eyed3 flac vorbis-tools                # tagging test files (id3v2, eyeD3, metaflac, vorbiscomment)
    libtag1-dev                                  # the tag library, native build
    dpkg-dev libutfcpp-dev                       # the tag library's Debian source for the DLL: apt-get source, its utf8cpp
    pkg-config libsndfile1-dev libmpg123-dev libfftw3-dev  # the audio source
    sox lame                                     # making the test songs
    libcli11-dev                                 # dotmq: its options
    libboost-context-dev                         # the preview's threads as fibres on one thread
    zlib1g-dev libz-mingw-w64-dev                # PNG pictures, native and from dotmq-host.exe
    libpng-dev                                   # the tests read the pictures back
    tmux                                         # the terminal tests of dotmq preview
    valgrind                                     # instructions per tick (callgrind) for bench/
    clang-format python3                         # the format check; the folding tables from Unicode's data
    nsis                                         # the installer, makensis
    faketime                                     # one moment on the clock of the guide's pictures
    pandoc                                       # the guide's HTML page, from its Markdown
    chromium                                     # the guide's page tested in a real browser
)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
need_i386=false
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=true
# The DLL's tag library is built from Debian's own source package, which apt-get source fetches
# through a deb-src entry for the same suites as the machine's binary packages.
sources=/etc/apt/sources.list.d/dotmq-deb-src.sources
need_sources=false
grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/ || need_sources=true

if [ ${#missing[@]} -eq 0 ] && ! $need_i386 && ! $need_sources; then
    echo "setup: everything is installed"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing: ${missing[*]} $($need_i386 && echo "(and the i386 architecture)")" \
        "$($need_sources && echo "(and a deb-src entry)");" "run as root" >&2
    exit 1
fi
if $need_i386; then
    # wine32 is an i386 package.
    dpkg --add-architecture i386
fi
if $need_sources; then
    # The suites and keys of the machine's own deb822 entries, as source entries.
    entries=$(for list in /etc/apt/sources.list.d/*.sources; do
        [ -e "$list" ] && [ "$list" != "$sources" ] && sed 's/^Types:.*/Types: deb-src/' "$list"
        echo
    done)
    printf '%s\n' "$entries" > "$sources"
    if [ ! -s "$sources" ] && [ -f /etc/apt/sources.list ]; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            > /etc/apt/sources.list.d/dotmq-deb-src.list
        rm -f "$sources"
    fi
fi
echo "setup: installing ${missing[*]}"
apt-get update
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
