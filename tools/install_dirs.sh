#!/bin/sh
# The directories that `make install` makes, kept so that `make uninstall`
# takes away those of them it leaves empty: never a directory that was
# there before the install, nor one that holds anything.
#
#   tools/install_dirs.sh note RECORDS ROOT     before installing below ROOT
#   tools/install_dirs.sh remove RECORDS ROOT   after uninstalling from ROOT
#
# ROOT is $(DESTDIR)$(PREFIX). RECORDS is a directory that keeps one file
# for each ROOT (the build directory's install-dirs): note adds to it the
# directories of the install that do not exist yet, ROOT and its parents
# among them; remove takes out the empty ones, deepest first, and forgets
# ROOT. Without a record nothing is removed.
set -u

[ $# -eq 3 ] || {
    sed -n 's/^#   tools/tools/p' "$0" >&2
    exit 2
}
what=$1 records=$2 root=$3
record="$records/$(printf '%s' "$root" | cksum | cut -d' ' -f1)"

case $what in
note)
    mkdir -p "$records" || exit 1
    for leaf in bin share/man/man1 share/hob; do
        dir="$root/$leaf"
        while [ ! -e "$dir" ] && [ ! -L "$dir" ]; do
            printf '%s\n' "$dir"
            dir=$(dirname "$dir")
        done
    done >>"$record"
    sort -u -o "$record" "$record"
    ;;
remove)
    [ -f "$record" ] || exit 0
    # Longest first: every directory before its parent.
    awk '{ print length($0) "\t" $0 }' "$record" | sort -rn | cut -f2- |
        while IFS= read -r dir; do
            [ -d "$dir" ] && rmdir "$dir" 2>/dev/null
        done
    rm -f "$record"
    ;;
*)
    sed -n 's/^#   tools/tools/p' "$0" >&2
    exit 2
    ;;
esac
exit 0
