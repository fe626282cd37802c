#!/bin/sh
# debian_source.sh PACKAGE SOURCE: Debian's source package PACKAGE, upstream's tarball with
# Debian's patches applied, unpacked into the folder SOURCE (replaced), from the working folder.
#
# apt-get source fetches it through the deb-src entry that scripts/setup.sh adds. A mirror that
# lacks a signature file the source's description names (a detached .asc of upstream's tarball)
# fails that command after the tarballs themselves have come; they are then unpacked here and
# Debian's patches applied in the order of their series, which is what dpkg-source does.
set -eu
package=$1 source=$2
rm -rf "$source" "$package"-*/
if ! apt-get source -qq --only-source "$package" || ! ls -d "$package"-*/ >/dev/null 2>&1; then
    orig=$(ls "$package"_*.orig.tar.* | grep -v '\.asc$' | head -1)
    debian=$(ls "$package"_*.debian.tar.* | head -1)
    unpacked=unpacked-$package
    rm -rf "$unpacked" && mkdir "$unpacked"
    tar xf "$orig" -C "$unpacked"
    top=$(ls "$unpacked")
    tar xf "$debian" -C "$unpacked/$top"
    if [ -f "$unpacked/$top/debian/patches/series" ]; then
        sed 's/#.*//' "$unpacked/$top/debian/patches/series" | while read -r patch _; do
            [ -n "$patch" ] && patch -s -p1 -d "$unpacked/$top" <"$unpacked/$top/debian/patches/$patch"
        done
    fi
    mv "$unpacked/$top" "$package-unpacked/"
    rmdir "$unpacked"
fi
mv "$package"-*/ "$source"
