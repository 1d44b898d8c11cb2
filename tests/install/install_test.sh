#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks what a desktop gets from
# it: the programs run, the desktop entry is valid, the file types are known
# to the MIME database, the icon draws and the manual pages format. Then the
# Debian package is built, unpacked into a scratch root and its player run.
# Usage: install_test.sh BUILD_DIR DEMO_PACKAGE
set -euo pipefail
build=$1
demo=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$scratch/usr
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"
share=$prefix/share

version=$("$prefix/bin/zolviewer" --version) || fail "installed zolviewer --version"
[[ $version =~ ^zolviewer\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "version line: $version"
"$prefix/bin/zolpack" list "$demo" > /dev/null || fail "installed zolpack cannot list the demo"

desktop-file-validate "$share/applications/zolviewer.desktop" || fail "desktop entry"
grep -q '^MimeType=.*application/x-zolshow' "$share/applications/zolviewer.desktop" || fail "desktop entry types"

# The file types, found through the installed database alone.
export XDG_DATA_DIRS=$share XDG_DATA_HOME=$scratch/no-home XDG_CURRENT_DESKTOP=
update-mime-database "$share/mime"
cp "$demo" "$scratch/gift.zolshow"
printf '[Main]\nopt_scr_width=640\n' > "$scratch/project.zol"
for pair in "gift.zolshow application/x-zolshow" "project.zol text/x-zolproject"; do
  set -- $pair
  found=$(xdg-mime query filetype "$scratch/$1") || fail "xdg-mime on $1"
  [[ $found == "$2" ]] || fail "$1 is $found, not $2"
done

rsvg-convert -w 64 "$share/icons/hicolor/scalable/apps/zolviewer.svg" -o "$scratch/icon.png" || fail "icon"
[[ -s $scratch/icon.png ]] || fail "icon drew nothing"
for page in zolviewer zolpack; do
  warnings=$(groff -man -ww -z "$share/man/man1/$page.1" 2>&1) || fail "man page $page"
  [[ -z $warnings ]] || fail "man page $page: $warnings"
done

# The Debian package: built, unpacked into a scratch root, run from there.
(cd "$build" && cpack -G DEB -B "$scratch/deb" > "$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/deb/zolviewer_*.deb)
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || fail "package dependencies: $(dpkg-deb -f "$deb" Depends)"
dpkg-deb -x "$deb" "$scratch/root"
for file in usr/bin/zolviewer usr/bin/zolpack usr/share/applications/zolviewer.desktop \
            usr/share/mime/packages/zolviewer.xml usr/share/man/man1/zolviewer.1; do
  [[ -e $scratch/root/$file ]] || fail "the package lacks /$file"
done
[[ $("$scratch/root/usr/bin/zolviewer" --version) == "$version" ]] || fail "the packaged player"
echo "installed, checked and packaged: $(basename "$deb")"
