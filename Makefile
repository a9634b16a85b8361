# Quick start: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# WERROR=ON turns warnings into errors (CI does); CMAKE_FLAGS passes anything else to cmake.
WERROR ?= OFF
CMAKE_FLAGS ?=
PLAY_ARGS ?=

.PHONY: all deps configure build play test bench asan tsan fuzz format format-check clean

all: build

deps:
	@bash scripts/install-deps.sh

# Configures every time (quick when nothing changed), so that WERROR and CMAKE_FLAGS always take effect.
configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DBRAMBLETON_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program: the tests and benchmarks are not needed to play.
play: configure
	cmake --build $(BUILD) -j $(JOBS) --target brambleton
	$(BUILD)/app/brambleton $(PLAY_ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do \
		if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; "$$b" --benchmark_counters_tabular=true || exit 1; fi; \
	done

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own folder.
asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRAMBLETON_SANITIZE=ON -DBRAMBLETON_BENCH=OFF \
		-DBRAMBLETON_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure --no-tests=error -j $(JOBS)

# The tests that run work on other threads (the worker pool, the event hub, the stores, the
# remote-configuration client and what waits on it, the analytics files, the sound hand-over) under
# ThreadSanitizer, in their own folder. The window tests stay out: Mesa's software driver is not
# instrumented and its own threads are reported.
TSAN_TESTS ?= platform/tasks;platform/core;platform/storage;platform/sdk;core;startup;services;economy;app/window/audio
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLETON_TSAN=ON -DBRAMBLETON_BENCH=OFF \
		-DBRAMBLETON_WERROR=$(WERROR) "-DBRAMBLETON_TEST_DIRS=$(TSAN_TESTS)" $(CMAKE_FLAGS)
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/scripts/tsan-suppressions.txt" \
		ctest --output-on-failure --no-tests=error -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS on a copy of its seed corpus in fuzz/corpus/, built with clang in build-fuzz/.
# A crash stops the run and leaves its input in build-fuzz/; it then becomes a test.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := published_values store_rows
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLETON_FUZZ=ON \
		-DBRAMBLETON_BENCH=OFF -DBRAMBLETON_WERROR=$(WERROR) -DBRAMBLETON_TEST_DIRS=none $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@set -e; for t in $(FUZZ_TARGETS); do \
		echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
		rm -rf build-fuzz/corpus-$$t && mkdir -p build-fuzz/corpus-$$t build-fuzz/crashes-$$t; \
		dict=""; [ -f fuzz/$$t.dict ] && dict="-dict=fuzz/$$t.dict"; \
		ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 build-fuzz/fuzz/fuzz_$$t $$dict \
			-max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
			-artifact_prefix=build-fuzz/crashes-$$t/ build-fuzz/corpus-$$t fuzz/corpus/$$t; \
	done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Fails, naming the files and lines, when a tracked source is not as `make format` leaves it.
format-check: deps
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
