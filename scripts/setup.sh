#!/bin/bash
# Installs what the builds and tests need from Debian's packages, when it is missing.
# Idempotent: with everything there it only checks and returns at once. Run as root on Debian 12.
set -euo pipefail

packages=(
    cmake g++ make                               # the native build
    libgtest-dev libgmock-dev libbenchmark-dev   # tests and benchmarks
    g++-mingw-w64-i686-win32 binutils-mingw-w64-i686  # the 32-bit Windows build, objdump
    wine wine32                                  # running the DLL in a real Win32 process
    xvfb xauth xdotool                           # a display for its windows, a mouse on it
    clang libclang-rt-dev                        # the fuzz targets (libFuzzer, sanitizers)
    id3v2                                        # tagging test files
    pkg-config libsndfile1-dev libmpg123-dev libfftw3-dev  # the audio source
    sox lame                                     # making the test songs
    libcli11-dev libpng-dev                      # dotmq: its options, its pictures
    tmux                                         # the terminal tests of dotmq preview
    valgrind                                     # instructions per tick (callgrind) for bench/
    clang-format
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

if [ ${#missing[@]} -eq 0 ] && ! $need_i386; then
    echo "setup: everything is installed"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing: ${missing[*]} $($need_i386 && echo "(and the i386 architecture)");" \
        "run as root" >&2
    exit 1
fi
if $need_i386; then
    # wine32 is an i386 package.
    dpkg --add-architecture i386
fi
echo "setup: installing ${missing[*]}"
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
