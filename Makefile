# The commands of the README. Each one installs what it needs first.
JOBS        ?= $(shell nproc)
DEBUG_DIR   := build/debug
RELEASE_DIR := build/release
BENCH_DIR   := build/bench

.PHONY: test run bench deps build-debug configure-release build-release

deps:
	@scripts/install-deps.sh

build-debug: deps
	@cmake -S . -B $(DEBUG_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELVORN_SANITIZE=ON >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)

configure-release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build-release: configure-release
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

test: build-debug
	@cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Only the application and its resources: the tests are built by `make test`.
run: configure-release
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target velvorn
	@scripts/run.sh $(RELEASE_DIR)/velvorn

# Benchmarks print each measurement as a ratio against a floor measured in the same run.
bench: deps
	@cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELVORN_BUILD_BENCH=ON -DVELVORN_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target run-bench
