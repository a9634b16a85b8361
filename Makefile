# Quick start: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# WERROR=ON turns warnings into errors (CI does); CMAKE_FLAGS passes anything else to cmake.
WERROR ?= OFF
CMAKE_FLAGS ?=
PLAY_ARGS ?=

.PHONY: all deps configure build play test bench asan format clean

all: build

deps:
	@bash scripts/install-deps.sh

# Configures every time (quick when nothing changed), so that WERROR and CMAKE_FLAGS always take effect.
configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DBRAMBLETON_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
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

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan
