#!/usr/bin/env bash
# make install, make uninstall and the Debian package, each into a scratch
# directory: what lands where, that the installed shell starts with the
# installed sample macros, that the manual page renders without a warning,
# and that uninstall takes away exactly what install put there.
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

# The files below ROOT, one a line, relative and sorted.
files_below() {
    (cd "$1" && find . -type f | sed 's|^\./||' | sort)
}

# check_installed ROOT: the three files, and nothing else, with the bytes
# of the build and of the tree.
check_installed() {
    local root=$1 want
    want=$(printf '%s\n' bin/hob share/hob/macros.hob share/man/man1/hob.1)
    [ "$(files_below "$root")" = "$want" ] ||
        fail "installed below $root: $(files_below "$root" | tr '\n' ' ')"
    [ -x "$root/bin/hob" ] || fail "$root/bin/hob is not executable"
    cmp -s "$root/bin/hob" "$BUILD/hob" || fail "$root/bin/hob is not the built shell"
    cmp -s "$root/share/man/man1/hob.1" "$SRC/doc/hob.1" || fail "the manual page differs"
    cmp -s "$root/share/hob/macros.hob" "$SRC/examples/macros.hob" ||
        fail "share/hob/macros.hob is not the sample macro file"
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

# The default prefix is /usr/local.
if do_make install DESTDIR="$WORK/one"; then
    check_installed "$WORK/one/usr/local"
    check_runs "$WORK/one/usr/local"
    do_make uninstall DESTDIR="$WORK/one"
    [ -z "$(files_below "$WORK/one")" ] || fail "uninstall left: $(files_below "$WORK/one")"
    [ ! -e "$WORK/one/usr/local/share/hob" ] || fail "uninstall left share/hob"
fi

# A prefix of its own; uninstall keeps what is not its own, also in
# share/hob.
if do_make install DESTDIR="$WORK/two" PREFIX=/opt/hob-test; then
    check_installed "$WORK/two/opt/hob-test"
    echo mine >"$WORK/two/opt/hob-test/bin/other"
    echo mine >"$WORK/two/opt/hob-test/share/hob/notes.txt"
    do_make uninstall DESTDIR="$WORK/two" PREFIX=/opt/hob-test
    [ "$(files_below "$WORK/two")" = "$(printf '%s\n' opt/hob-test/bin/other opt/hob-test/share/hob/notes.txt)" ] ||
        fail "uninstall with a prefix left: $(files_below "$WORK/two" | tr '\n' ' ')"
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

# The Debian package holds the same three files below /usr, and its shell
# starts. (Only where the Debian tools are.)
if command -v dpkg-deb >/dev/null && command -v cpack >/dev/null; then
    if (cd "$BUILD" && cpack -G DEB -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1); then
        deb=$(ls "$WORK"/pkg/hob_*.deb 2>/dev/null | head -1)
        if [ -z "$deb" ]; then
            fail "cpack made no hob_*.deb: $(ls "$WORK/pkg")"
        else
            [ "$(dpkg-deb -f "$deb" Package)" = hob ] || fail "the package is not named hob"
            dpkg-deb -x "$deb" "$WORK/unpacked"
            check_installed "$WORK/unpacked/usr"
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
