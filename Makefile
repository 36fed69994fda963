# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
SANITIZE_DIR ?= $(BUILD_DIR)/sanitize
# WERROR=ON stops the build at a warning (.ci/run sets it); off for users.
WERROR ?= OFF
# Leaks are not looked for: the system's font and audio libraries keep theirs until exit.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=0:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps configure build run test test-shuffled test-debug test-sanitize fuzz bench format check-format clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSG_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program and its assets: the tests and benchmarks wait for `make test`.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target switchgroove
	./$(BUILD_DIR)/switchgroove

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Each test binary once more in one process, its tests shuffled (SEED: 1 to 99999).
SEED ?= 1
test-shuffled: build
	@bash scripts/test-shuffled $(abspath $(BUILD_DIR)) $(SEED)

# A Debug build (asserts on) of everything, and the whole suite on it.
DEBUG_DIR ?= $(BUILD_DIR)/debug
test-debug: deps
	@cmake -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug -DSG_WERROR=$(WERROR) >/dev/null
	@cmake --build $(DEBUG_DIR) -j $(JOBS)
	cd $(DEBUG_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSG_SANITIZE=ON -DSG_WERROR=$(WERROR) >/dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# The fuzz targets under tests/fuzz/, with clang and ASan + UBSan; never part of `make test`.
FUZZ_DIR ?= $(BUILD_DIR)/fuzz
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSG_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

# The window probes need a display: without one they run under Xvfb.
WINDOW = $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24")

bench: build
	./$(BUILD_DIR)/bench/switchgroove_bench
	./$(BUILD_DIR)/bench/soak_probe
	$(WINDOW) ./$(BUILD_DIR)/bench/window_probe

# The C++ files in the committed .clang-format style: `format` lays them out, `check-format`
# (as CI) only says where they are not.
format: deps
	@bash scripts/check-format --fix

check-format: deps
	@bash scripts/check-format

clean:
	rm -rf $(BUILD_DIR)
