# The README's two commands: `make run` builds and starts the game, `make test` builds and
# runs the whole test suite headless. Both install missing Debian packages first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build deps deps-test clean

run: deps build
	$(BUILD)/src/kelvarn

test: deps-test
	cmake -S . -B $(BUILD) -DKELVARN_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target kelvarn

deps:
	scripts/install-deps build

deps-test:
	scripts/install-deps build test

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
