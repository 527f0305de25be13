#!/usr/bin/env bash
# Says plainly which tools a make target needs and does not find, with the
# Debian package of each, before the build fails somewhere inside CMake.
#
#   tools/prerequisites.sh [--install] build|test|fuzz
#
#   build     cmake, make and a C++ compiler (make build, run, install, package)
#   test      build, and GoogleTest, clang with libFuzzer, strace and groff
#             (make test: the unit and end-to-end tests, the sanitizer build,
#             the fuzz pass, the interrupted-call tests, the manual page check)
#   fuzz      clang with libFuzzer (make fuzz, fuzz-smoke)
#   --install installs what is missing with apt-get instead of failing
#
# Exit status 0 when everything is there (or was installed), 1 otherwise.
set -u

install=0
if [ "${1:-}" = --install ]; then install=1; shift; fi
what=${1:-build}
cxx=${CXX:-c++}
fuzz_cxx=${FUZZ_CXX:-clang++}

missing=()   # "tool|package" pairs

need_command() { # tool package
    command -v "$1" >/dev/null 2>&1 || missing+=("$1|$2")
}

# The compiler finds the header: that is what the test build needs.
need_gtest() {
    command -v "$cxx" >/dev/null 2>&1 || return 0
    echo '#include <gtest/gtest.h>' | "$cxx" -x c++ -E - >/dev/null 2>&1 ||
        missing+=("GoogleTest|libgtest-dev")
}

# clang itself, then its libFuzzer runtime: a program linked with it.
need_libfuzzer() {
    if ! command -v "$fuzz_cxx" >/dev/null 2>&1; then
        missing+=("$fuzz_cxx|clang" "libFuzzer|libclang-rt-dev")
        return 0
    fi
    local dir status
    dir=$(mktemp -d "${TMPDIR:-/tmp}/hob-need-XXXXXX") || return 0
    printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
        'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' \
        >"$dir/probe.cpp"
    "$fuzz_cxx" -fsanitize=fuzzer "$dir/probe.cpp" -o "$dir/probe" >/dev/null 2>&1
    status=$?
    rm -rf "$dir"
    [ $status -eq 0 ] || missing+=("libFuzzer (for $fuzz_cxx)|libclang-rt-dev")
}

need_build() {
    need_command cmake cmake
    need_command make make
    need_command "$cxx" g++
}

case $what in
build) need_build ;;
test)
    need_build
    need_gtest
    need_libfuzzer
    need_command strace strace
    need_command groff groff-base
    ;;
fuzz) need_libfuzzer ;;
*)
    sed -n '/^#   tools/,/^#   --install/s/^# \{0,1\}//p' "$0" >&2
    exit 2
    ;;
esac

[ ${#missing[@]} -eq 0 ] && exit 0

packages=()
for entry in "${missing[@]}"; do
    package=${entry#*|}
    case " ${packages[*]} " in *" $package "*) ;; *) packages+=("$package") ;; esac
done

if [ $install -eq 1 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -q &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${packages[@]}" &&
        exit 0
    exit 1
fi

{
    echo "make $what needs what is not installed here:"
    for entry in "${missing[@]}"; do
        printf '  %-28s Debian package %s\n' "${entry%%|*}" "${entry#*|}"
    done
    echo "Install it with:"
    echo "  sudo apt-get install ${packages[*]}"
} >&2
exit 1
