#!/usr/bin/env bash
# make install, make uninstall and the Debian package, each into a scratch
# directory: what lands where, that the installed shell starts with the
# installed sample macros, that the manual page renders without a warning,
# names the paths of its installation and lists the README's keys, that
# the package's binary is stripped, its manual page compressed and its
# copyright file there, and that uninstall takes away exactly what install
# put there, with the directories it made.
#
#   install.sh SOURCE_DIR BUILD_DIR
#
# Status 1 when a check failed; KEEP=1 leaves the scratch directory.
set -u
export LC_ALL=C
# This runs under make test's own make: the inner make starts afresh.
unset MAKEFLAGS MFLAGS MAKELEVEL

SRC=${1:?usage: $0 SOURCE_DIR BUILD_DIR}
BUILD=${2:?usage: $0 SOURCE_DIR BUILD_DIR}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/hob-install-XXXXXX") || exit 1
trap '[ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The files (or with -d the directories) below ROOT, one a line, relative
# and sorted.
files_below() {
    local type=f
    [ "$1" = -d ] && type=d && shift
    (cd "$1" && find . -mindepth 1 -type $type | sed 's|^\./||' | sort)
}

# check_page FILE PREFIX: the manual page of the tree with PREFIX written
# into its prefix line, and its FILES and EXAMPLES naming paths below it.
check_page() {
    local page=$1 prefix=$2 text
    grep -qxF ".ds Pf $prefix" "$page" || fail "$page does not name the prefix $prefix"
    sed "s|^\.ds Pf .*|.ds Pf $prefix|" "$SRC/doc/hob.1" | cmp -s - "$page" ||
        fail "$page is not the manual page of the tree"
    if command -v groff >/dev/null; then
        text=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
        for want in "$prefix/share/hob/macros.hob" "$prefix/share/man/man1/hob.1" \
            "hob -m$prefix/share/hob/macros.hob"; do
            case $text in *"$want"*) ;; *) fail "$page does not show $want" ;; esac
        done
    fi
}

# check_installed ROOT PREFIX: the three files, and nothing else, with the
# bytes of the build and of the tree.
check_installed() {
    local root=$1 prefix=$2 want
    want=$(printf '%s\n' bin/hob share/hob/macros.hob share/man/man1/hob.1)
    [ "$(files_below "$root")" = "$want" ] ||
        fail "installed below $root: $(files_below "$root" | tr '\n' ' ')"
    [ -x "$root/bin/hob" ] || fail "$root/bin/hob is not executable"
    cmp -s "$root/bin/hob" "$BUILD/hob" || fail "$root/bin/hob is not the built shell"
    check_page "$root/share/man/man1/hob.1" "$prefix"
    cmp -s "$root/share/hob/macros.hob" "$SRC/examples/macros.hob" ||
        fail "share/hob/macros.hob is not the sample macro file"
}

# check_packaged ROOT: what the Debian package unpacked below ROOT (its
# /usr) holds: the binary stripped, the manual page compressed, the
# copyright file.
check_packaged() {
    local root=$1 want
    want=$(printf '%s\n' bin/hob share/doc/hob/copyright share/hob/macros.hob \
        share/man/man1/hob.1.gz)
    [ "$(files_below "$root")" = "$want" ] ||
        fail "packaged below $root: $(files_below "$root" | tr '\n' ' ')"
    [ -x "$root/bin/hob" ] || fail "the packaged hob is not executable"
    if command -v readelf >/dev/null; then
        readelf -S "$root/bin/hob" | grep -q '\.symtab' && fail "the packaged hob is not stripped"
        readelf -S "$BUILD/hob" | grep -q '\.symtab' ||
            fail "the built hob has no symbols to strip: the check above proves nothing"
    else
        fail "readelf is not installed (Debian package binutils)"
    fi
    if gzip -t "$root/share/man/man1/hob.1.gz" 2>/dev/null; then
        gzip -dc "$root/share/man/man1/hob.1.gz" >"$WORK/packaged.1"
        check_page "$WORK/packaged.1" /usr
    else
        fail "share/man/man1/hob.1.gz is not gzip data"
    fi
    cmp -s "$root/share/doc/hob/copyright" "$SRC/doc/copyright" ||
        fail "share/doc/hob/copyright is not doc/copyright"
    cmp -s "$root/share/hob/macros.hob" "$SRC/examples/macros.hob" ||
        fail "the packaged macros.hob is not the sample macro file"
}

# check_runs ROOT: the installed shell starts with the installed sample
# macro file, whose start-up macro greets, and a macro of it runs.
check_runs() {
    local root=$1 out
    out=$(cd "$WORK" && printf 'each one two\r\nexit\r\n' |
        env -i PATH=/usr/bin:/bin HOME="$WORK" timeout 30 \
            "$root/bin/hob" "-m$root/share/hob/macros.hob" 2>&1 | tr -d '\r')
    case $out in
    *"HOB version 1.1"*"macro file is $root/share/hob/macros.hob"*"at your service"*"- one"*"- two"*) ;;
    *) fail "the installed shell below $root printed: $(printf %q "$out")" ;;
    esac
}

do_make() {
    make -s -C "$SRC" BUILD="$BUILD" "$@" >"$WORK/make.log" 2>&1 || {
        fail "make $* failed: $(tail -5 "$WORK/make.log")"
        return 1
    }
}

# The default prefix is /usr/local. Uninstall takes away every directory
# that install made, DESTDIR's own among them.
if do_make install DESTDIR="$WORK/one"; then
    check_installed "$WORK/one/usr/local" /usr/local
    check_runs "$WORK/one/usr/local"
    do_make uninstall DESTDIR="$WORK/one"
    [ ! -e "$WORK/one" ] || fail "uninstall left: $(files_below -d "$WORK/one" | tr '\n' ' ')"
fi

# A prefix of its own; uninstall keeps what is not its own, also in
# share/hob, and the directories that hold it.
if do_make install DESTDIR="$WORK/two" PREFIX=/opt/hob-test; then
    check_installed "$WORK/two/opt/hob-test" /opt/hob-test
    echo mine >"$WORK/two/opt/hob-test/bin/other"
    echo mine >"$WORK/two/opt/hob-test/share/hob/notes.txt"
    do_make uninstall DESTDIR="$WORK/two" PREFIX=/opt/hob-test
    [ "$(files_below "$WORK/two")" = "$(printf '%s\n' opt/hob-test/bin/other opt/hob-test/share/hob/notes.txt)" ] ||
        fail "uninstall with a prefix left: $(files_below "$WORK/two" | tr '\n' ' ')"
    [ "$(files_below -d "$WORK/two")" = "$(printf '%s\n' opt opt/hob-test opt/hob-test/bin \
        opt/hob-test/share opt/hob-test/share/hob)" ] ||
        fail "uninstall with a prefix left the directories: $(files_below -d "$WORK/two" | tr '\n' ' ')"
fi

# Directories that were there before the install stay, empty or not.
mkdir -p "$WORK/three/usr/bin" "$WORK/three/usr/share/man"
if do_make install DESTDIR="$WORK/three" PREFIX=/usr; then
    do_make uninstall DESTDIR="$WORK/three" PREFIX=/usr
    [ "$(files_below -d "$WORK/three")" = "$(printf '%s\n' usr usr/bin usr/share usr/share/man)" ] ||
        fail "uninstall took what was there before: $(files_below -d "$WORK/three" | tr '\n' ' ')"
fi

# The manual page: no warning from groff, and every section there.
if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww "$SRC/doc/hob.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "groff warns about doc/hob.1: $warnings"
else
    fail "groff is not installed (Debian package groff-base)"
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS "THE MACRO LANGUAGE" FILES ENVIRONMENT \
    "EXIT STATUS" "HOST BEHAVIOUR" EXAMPLES; do
    grep -qx "\.SH \"\{0,1\}$section\"\{0,1\}" "$SRC/doc/hob.1" || fail "doc/hob.1 has no section $section"
done
# Every key of the README's key table is in the page's KEYS section.
keys_section=$(sed -n '/^\.SH KEYS/,/^\.SH [^K]/p' "$SRC/doc/hob.1" | sed 's/\\f[BIRP]//g')
readme_keys=$(awk '/^\| Key \| Effect \|/ { table = 1; next }
    table && /^\|---/ { next }
    table && /^\|/ { print; next }
    table { exit }' "$SRC/README.md" | cut -d'|' -f2 | sed 's| / |,|g' | tr ',' '\n' |
    sed 's/^ *//; s/ *$//' | grep .)
[ -n "$readme_keys" ] || fail "README.md has no key table"
while IFS= read -r key; do
    printf '%s\n' "$keys_section" | grep -qwF -- "$key" || fail "doc/hob.1 KEYS lacks $key"
done <<<"$readme_keys"

# The Debian package holds the same three files below /usr, and the
# copyright file, and its shell starts. (Only where the Debian tools are.)
if command -v dpkg-deb >/dev/null && command -v cpack >/dev/null; then
    if (cd "$BUILD" && cpack -G DEB -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1); then
        deb=$(ls "$WORK"/pkg/hob_*.deb 2>/dev/null | head -1)
        if [ -z "$deb" ]; then
            fail "cpack made no hob_*.deb: $(ls "$WORK/pkg")"
        else
            [ "$(dpkg-deb -f "$deb" Package)" = hob ] || fail "the package is not named hob"
            dpkg-deb -x "$deb" "$WORK/unpacked"
            check_packaged "$WORK/unpacked/usr"
            check_runs "$WORK/unpacked/usr"
        fi
    else
        fail "cpack failed: $(tail -5 "$WORK/cpack.log")"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
