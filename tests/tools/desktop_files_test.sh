#!/bin/sh
# desktop_files_test.sh SOURCE_DIR BUILD_DIR: the manual pages render without a warning, the
# desktop entry and the AppStream metainfo validate, and `cmake --install` puts every file the
# desktop looks for in its place.
set -u
source_dir=$1
build_dir=$2
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for page in kestrova briska; do
    # man -l with warnings on: groff's complaints come out on stderr.
    if ! MANWIDTH=80 man --warnings -E UTF-8 -l "$source_dir/docs/man/$page.1" >"$work/$page.txt" 2>"$work/$page.err"; then
        fail "man -l $page.1 failed"
    fi
    [ -s "$work/$page.err" ] && fail "man -l $page.1 warns: $(cat "$work/$page.err")"
    grep -q "^NAME" "$work/$page.txt" || fail "$page.1 has no NAME section"
done
# Every option the usage text lists is in the manual page.
for option in -f: -w: -l -n: -s: --help --version; do
    grep -q -- "$option" "$work/kestrova.txt" || fail "kestrova.1 does not describe $option"
done

desktop-file-validate "$source_dir/resources/engine/kestrova.desktop" >"$work/desktop.out" 2>&1 ||
    fail "desktop entry: $(cat "$work/desktop.out")"
grep -q '^Keywords=' "$source_dir/resources/engine/kestrova.desktop" || fail "desktop entry has no Keywords"
appstreamcli validate --no-net "$source_dir/resources/engine/org.example.Kestrova.metainfo.xml" >"$work/meta.out" 2>&1 ||
    fail "metainfo: $(cat "$work/meta.out")"

prefix="$work/prefix with blank"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.out" 2>&1 || fail "cmake --install: $(cat "$work/install.out")"
for file in bin/kestrova share/man/man1/kestrova.1 share/man/man1/briska.1 \
    share/applications/kestrova.desktop share/metainfo/org.example.Kestrova.metainfo.xml \
    share/doc/kestrova/kestrova.html share/icons/hicolor/scalable/apps/kestrova.svg; do
    [ -f "$prefix/$file" ] || fail "cmake --install did not install $file"
done
for size in 16 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/kestrova.png"
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
# man finds the installed page by name through the prefix's manual tree.
MANPATH="$prefix/share/man" man -w kestrova >/dev/null 2>&1 || fail "man -w kestrova misses the installed page"
exit $failed
