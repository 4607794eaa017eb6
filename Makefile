# Thin wrapper over CMake presets. `make example` converts the bundled example survey;
# `make test` builds and runs every test. Both install missing Debian packages first.
JOBS ?= $(shell nproc)

.PHONY: deps release debug asan example picture test test-asan test-big-endian fuzz clean

deps:
	@tools/install-deps

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

example: release
	examples/convert-example $(CURDIR)/build/release/trimbora

# The README's picture: the example survey's first shot, drawn by trimbora-look.
picture: example
	cp build/example/1001.record-1.png docs/example-shot.png
	@echo "picture: docs/example-shot.png"

test: release
	ctest --preset release -j $(JOBS)

test-asan: asan
	ctest --preset asan -j $(JOBS)

# The suite cross-built for s390x (big-endian) and run under qemu-user.
test-big-endian:
	@tools/install-deps big-endian
	JOBS=$(JOBS) tools/test-big-endian

# Each fuzz target runs FUZZ_SECONDS from its seed corpus; any finding fails.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run-fuzzers $(FUZZ_SECONDS)

clean:
	rm -rf build

# Micro-benchmarks of the per-sample loops, then the converter against cat on surveys of over
# 1 GiB each, then trimbora-standard against cat on a 1 GiB output (generated under
# build/bench-data and deleted after measuring).
.PHONY: bench
bench: release
	build/release/hot_loops_bench --benchmark_min_time=0.2
	bench/run-bench --build build/release
	bench/standard-bench --build build/release
