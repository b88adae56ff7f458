# The two entry points: `make run` plays the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-asan bench soak fuzz clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/streetgarage

# The sanitizer tree runs the same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSG_SANITIZE=ON -DSG_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS) -L unit

test: build test-asan
	@cd build && ctest --output-on-failure -j $(JOBS)

bench: build
	./build/bench/sg_bench

# Every fuzz target for FUZZ_SECONDS each (CI runs a short pass); see fuzz/run.
FUZZ_SECONDS ?= 60
fuzz: deps
	@JOBS=$(JOBS) bash fuzz/run $(FUZZ_SECONDS)

# The save store's crash test at 1,000 kills instead of the suite's 200.
soak: build
	@cd build && SG_STORE_KILLS=1000 ./tests/backend_tests --gtest_filter='SqliteStoreCrash.*'

clean:
	rm -rf build build-asan build-fuzz
