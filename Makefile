# Front door for the usual tasks; the build itself is CMake.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_CXX   ?= clang++
JOBS       ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
# make install: below $(DESTDIR)$(PREFIX) (make install PREFIX=$HOME/.local).
PREFIX     ?= /usr/local
DESTDIR    ?=
# make fuzz: FUZZ_SECONDS per target (FUZZ_SECONDS=3600 make fuzz), just the
# targets named in FUZZ_TARGET (FUZZ_TARGET=options make fuzz), FUZZ_JOBS
# processes each.
FUZZ_SECONDS ?= 300
FUZZ_TARGET  ?=
FUZZ_JOBS    ?= 1
export FUZZ_CXX

.PHONY: all build shell run install uninstall package test test-plain test-asan \
	fuzz-build fuzz fuzz-smoke bench clean need-build need-test need-fuzz

all: build

# Each names the tools its targets need and cannot find, with their Debian
# packages, before CMake or the compiler fails on them.
need-build:
	@tools/prerequisites.sh build
need-test:
	@tools/prerequisites.sh test
need-fuzz:
	@tools/prerequisites.sh fuzz

$(BUILD)/CMakeCache.txt: | need-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

# The shell and every test.
build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The shell alone.
shell: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target hob -j $(JOBS)

run: shell
	./$(BUILD)/hob

# The directories install makes are noted in $(BUILD)/install-dirs, so
# that uninstall can take them away again once they are empty.
install: shell
	@tools/install_dirs.sh note "$(BUILD)/install-dirs" "$(DESTDIR)$(PREFIX)"
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The files install puts there (cmake/install.cmake), the sample's
# directory once it is empty, and the directories install made that are
# empty now.
uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/hob" "$(DESTDIR)$(PREFIX)/share/man/man1/hob.1" \
		"$(DESTDIR)$(PREFIX)/share/hob/macros.hob"
	rmdir "$(DESTDIR)$(PREFIX)/share/hob" 2>/dev/null || true
	@tools/install_dirs.sh remove "$(BUILD)/install-dirs" "$(DESTDIR)$(PREFIX)"

# A Debian package of the release build, left in $(BUILD).
package: shell
	cd $(BUILD) && cpack -G DEB

test: test-plain test-asan fuzz-smoke

# A build configured while GoogleTest was missing has no tests: configure
# it again now that the tools are there.
test-plain: need-test
	@test -f $(BUILD)/tests/CTestTestfile.cmake || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure

$(ASAN_BUILD)/CMakeCache.txt: | need-build
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHOB_SANITIZE=ON

test-asan: need-test $(ASAN_BUILD)/CMakeCache.txt
	@test -f $(ASAN_BUILD)/tests/CTestTestfile.cmake || cmake -S . -B $(ASAN_BUILD)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure

$(FUZZ_BUILD)/CMakeCache.txt: | need-fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOB_FUZZ=ON -DHOB_TESTS=OFF \
		-DCMAKE_CXX_COMPILER=$(FUZZ_CXX)

fuzz-build: need-fuzz $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) --target hob_fuzz -j $(JOBS)

fuzz: fuzz-build
	fuzz/run.sh --build $(FUZZ_BUILD) --seconds $(FUZZ_SECONDS) --jobs $(FUZZ_JOBS) $(FUZZ_TARGET)

# Every target for 30 s, side by side, after replaying the kept reproducers.
fuzz-smoke: fuzz-build
	fuzz/run.sh --build $(FUZZ_BUILD) --seconds 30 --parallel

bench: build
	bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
