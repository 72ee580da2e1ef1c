# SPDX-License-Identifier: GPL-3.0-or-later
# The two commands of the README are the contract: `make run` and `make test`.
.PHONY: all bootstrap build run test test-release test-asan test-asan-full test-fuzz bench fuzz install uninstall deb figures clean

FUZZ_SECONDS ?= 300
TEST_FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	scripts/run-orvane build/release

test: bootstrap test-release test-asan test-fuzz

test-release: build
	ctest --preset release -j $(JOBS)

# The logic tests under the sanitizers; `make test-asan-full` runs the whole suite so (the
# desktop tests included), which takes a second full build.
LOGIC_TESTS = core_tests features_tests posix_tests

test-asan: bootstrap
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS) --target $(LOGIC_TESTS)
	ctest --preset asan -j $(JOBS) -L '^(core|features|posix)$$'

test-asan-full: bootstrap
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

test-fuzz: bootstrap
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz build/fuzz $(TEST_FUZZ_SECONDS)

fuzz: bootstrap
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	scripts/fuzz build/fuzz $(FUZZ_SECONDS)

bench: build
	scripts/bench build/release

# Start-up, memory and idle CPU of the running program beside a plain Qt bar and two panels.
figures: build
	bench/process-figures build/release

# CMake rewrites install_manifest.txt at every install, `make deb`'s and the tests' included, so
# the list of what `make install` put down is kept apart for `make uninstall`.
INSTALLED = build/release/make-install-manifest.txt

install: build
	cmake --install build/release --prefix $(or $(PREFIX),/usr/local)
	cp build/release/install_manifest.txt $(INSTALLED)

uninstall:
	scripts/uninstall $(INSTALLED)

# A Debian package of the release build, written to build/release.
deb: build
	cd build/release && cpack -G DEB

clean:
	rm -rf build
