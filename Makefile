# Build, test and demo entry points. CMake does the work underneath, out of
# tree in build/ (and build-asan/ for the sanitizer run of the tests).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 20

.PHONY: all build test test-fast test-asan demo deps clean fuzz bench

all: build

deps:
	@scripts/ensure-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

# Every test, then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer.
test: test-fast test-asan

test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVELT_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# Only what the demo runs: velt, mkboard, the tools it shows the boards
# with, the test hub and the fast clock that shortens velt's pause.
DEMO_TARGETS := velt mkboard velt-mkbase velt-msgbase velt-qwklist \
	velt-cfgcheck velt-testhub fast_clock
demo: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS) --target $(DEMO_TARGETS)
	@scripts/demo.sh

# The benchmarks of bench/ (Google Benchmark, installed when missing), each
# run briefly, then the whole runs of velt against their floor, whose table
# comes last; not part of `make test`. bench/README.md says what they show.
# BENCH_SIZES and BENCH_SLOW_SIZES choose the boards of the whole runs.
BENCH_MIN_TIME ?= 0.05
bench:
	@scripts/ensure-deps.sh bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS) --target velt_bench velt_runbench
	$(BUILD)/bench/velt_bench --benchmark_min_time=$(BENCH_MIN_TIME)
	$(BUILD)/bench/velt_runbench

# Every reader's fuzz target (clang's libFuzzer with ASan and UBSan) for
# FUZZ_SECONDS each; not part of `make test`.
fuzz:
	@scripts/ensure-deps.sh fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELT_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
