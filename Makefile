# The README's three commands: `make run` builds and starts the game, `make test` builds and
# runs the whole test suite headless, `make install` packs the game alone as a Debian package
# and installs it with apt-get. Each installs the missing Debian packages first.
BUILD ?= build
PKG_BUILD ?= build-pkg
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# A player's configure shows warnings and errors only; what CMake notes about optional tools
# (a missing XKB, the fuzzers left out) is for developers, and `make test` shows it.
PLAYER_CMAKE = cmake --log-level=NOTICE
# The builds below run make again through cmake; their "Entering directory" lines say nothing.
MAKEFLAGS += --no-print-directory

.PHONY: run test build install deps deps-test deps-package clean

run: deps build
	@echo "Starting the game: $(BUILD)/src/kelvarn"
	@$(BUILD)/src/kelvarn

test: deps-test
	cmake -S . -B $(BUILD) -DKELVARN_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

build:
	@echo "Configuring the build in $(BUILD)/ (cmake) ..."
	@$(PLAYER_CMAKE) -S . -B $(BUILD) $(CMAKE_FLAGS)
	@echo "Building the game with $(JOBS) jobs ..."
	@cmake --build $(BUILD) -j $(JOBS) --target kelvarn

# The package is built from a tree of its own with the game alone: no tests, every core.
# cpack builds the whole tree again before it packs, one file at a time, so the tree is built
# first; the packaging (cmake/packaging.cmake) stops when dpkg-shlibdeps cannot compute the
# package's dependencies, so what gets installed here also starts on another machine.
install: deps-package
	@echo "Configuring the game alone, no tests, in $(PKG_BUILD)/ (cmake) ..."
	@$(PLAYER_CMAKE) -S . -B $(PKG_BUILD) -DKELVARN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	@echo "Building the game with $(JOBS) jobs ..."
	@cmake --build $(PKG_BUILD) -j $(JOBS)
	@echo "Packing the Debian package, its dependencies computed by dpkg-shlibdeps (cpack) ..."
	@rm -f $(PKG_BUILD)/kelvarn_*.deb
	@cd $(PKG_BUILD) && cpack -G DEB
	@scripts/install-deps --deb $(PKG_BUILD)/kelvarn_*.deb
	@echo "Installed: start kelvarn from the menu or the command line; apt-get remove kelvarn removes it."

deps:
	@scripts/install-deps build

deps-test:
	@scripts/install-deps build test

deps-package:
	@scripts/install-deps build package

clean:
	rm -rf $(BUILD)

# `make bench` measures the game against a bare Qt window (docs/performance.md): start, memory,
# idle cost, dice, drink timer, pictures and fairness, printed as one table.
BENCH_BUILD ?= build-bench

.PHONY: bench
bench:
	scripts/install-deps build test bench
	cmake -S . -B $(BENCH_BUILD) -DKELVARN_BENCH=ON -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/run-all.sh $(BENCH_BUILD)
