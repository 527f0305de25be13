# Front door for the usual tasks; the build itself is CMake.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_CXX   ?= clang++
JOBS       ?= $(shell nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)
# make fuzz: FUZZ_SECONDS per target (FUZZ_SECONDS=3600 make fuzz), just the
# targets named in FUZZ_TARGET (FUZZ_TARGET=options make fuzz), FUZZ_JOBS
# processes each.
FUZZ_SECONDS ?= 300
FUZZ_TARGET  ?=
FUZZ_JOBS    ?= 1

.PHONY: all build run test test-plain test-asan fuzz-build fuzz fuzz-smoke bench clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/hob

test: test-plain test-asan fuzz-smoke

test-plain: build
	cd $(BUILD) && ctest --output-on-failure

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DHOB_SANITIZE=ON

test-asan: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure

$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOB_FUZZ=ON -DHOB_TESTS=OFF \
		-DCMAKE_CXX_COMPILER=$(FUZZ_CXX)

fuzz-build: $(FUZZ_BUILD)/CMakeCache.txt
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
