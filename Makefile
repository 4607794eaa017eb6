# Thin wrapper over CMake presets. Each target first installs the Debian packages its purpose
# needs (tools/install-deps says which, or that all were present):
#   make example   the programs alone (preset user, warnings not errors), then the example survey
#   make test      every test (preset release, warnings are errors)
#   make package   the Debian package trimbora_VERSION_ARCH.deb, checked by lintian
#   make windows   the Windows programs (MinGW-w64) in build/windows/trimbora-VERSION-windows-x64.zip
#   make fuzz, make bench, make test-asan, make test-tsan, make test-big-endian, make test-windows,
#   make picture
JOBS ?= $(shell n=$$(nproc); [ $$n -gt 8 ] && n=8; echo $$n)
# More ctest options for make test and make test-asan (CI: -E package_passes_lintian, because
# make package checks the package it makes).
CTEST_FLAGS ?=

.PHONY: programs release debug asan tsan example picture test test-asan test-tsan test-big-endian \
	fuzz bench \
	package windows test-windows clean

programs:
	@tools/install-deps build
	cmake --preset user >/dev/null
	cmake --build --preset user -j $(JOBS)

release:
	@tools/install-deps test
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

debug:
	@tools/install-deps test
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

asan:
	@tools/install-deps test
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

# Only the tests of the threads that write an output: the SEG-Y output's, the converter's runs and
# the standard copy's (the preset names them).
tsan:
	@tools/install-deps test
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)

example: programs
	examples/convert-example $(CURDIR)/build/user/trimbora

# The README's picture: the example survey's first shot, drawn by trimbora-look.
picture: example
	cp build/example/1001.record-1.png docs/example-shot.png
	@echo "picture: docs/example-shot.png"

test: release
	ctest --preset release -j $(JOBS) $(CTEST_FLAGS)

test-asan: asan
	ctest --preset asan -j $(JOBS) $(CTEST_FLAGS)

test-tsan: tsan
	ctest --preset tsan -j $(JOBS)

# The suite cross-built for s390x (big-endian) and run under qemu-user.
test-big-endian:
	@tools/install-deps big-endian
	JOBS=$(JOBS) tools/test-big-endian

# The suite cross-built for Windows (x64, MinGW-w64) and run under wine, against the Linux build.
test-windows:
	@tools/install-deps windows
	JOBS=$(JOBS) tools/test-windows

# The zip for Windows users, tried under wine from a scratch folder against the Linux build.
windows:
	@tools/install-deps windows
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target programs make_survey
	cmake --preset windows -DTRIMBORA_BUILD_TESTS=OFF >/dev/null
	cmake --build --preset windows -j $(JOBS) --target programs
	packaging/windows-zip build/windows
	packaging/try-windows-zip build/windows/trimbora-*-windows-x64.zip build/release

# The fuzz targets run side by side, each FUZZ_SECONDS from its seed corpus; any finding fails.
FUZZ_SECONDS ?= 60
fuzz:
	@tools/install-deps fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run-fuzzers $(FUZZ_SECONDS)

# Micro-benchmarks of the per-sample loops, then the converter against cat on surveys of over
# 1 GiB each, then trimbora-standard against cat on a 1 GiB output (generated under
# build/bench-data and deleted after measuring).
bench:
	@tools/install-deps bench
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	build/release/hot_loops_bench --benchmark_min_time=0.2
	build/release/qc_measures_bench --benchmark_min_time=0.2
	bench/run-bench --build build/release
	bench/standard-bench --build build/release
	bench/line-bench --build build/release

# The package is made from the user build: the install rules decide what it holds, and
# packaging/check-package checks it (lintian's errors fail the target; its warnings and notes are
# printed). Its architecture is this machine's, as dpkg names it.
package:
	@tools/install-deps package
	cmake --preset user >/dev/null
	cmake --build build/user -j $(JOBS)
	cd build/user && cpack -G DEB
	deb=$$(ls build/user/trimbora_*_$$(dpkg --print-architecture).deb) && \
	  packaging/check-package "$$deb" && echo "package: $$deb"

clean:
	rm -rf build
