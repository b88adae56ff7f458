# The two entry points: `make run` plays the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-asan test-arm64 bench soak fuzz clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/streetgarage

# The sanitizer tree runs the same suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# each test program as a few processes that each run a share of its tests (SG_TEST_SHARDS).
# The two ten-minute physics soaks are left to the optimised tree: under the sanitizers they take
# minutes of one core, and the shorter traffic and police tests run the same code under them.
ASAN_SKIP = *TenMinutes*:*NeverEndAStepInsideABuilding*
test-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSG_SANITIZE=ON -DSG_BENCH=OFF \
	  -DSG_TEST_SHARDS=ON -DSG_TEST_FILTER='-$(ASAN_SKIP)' >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS) -L unit

# The ARM64 tree: the game without the desktop, cross-built and tested under user-mode emulation,
# then every script is played on both processors and what they kept is compared. Left to the
# x86-64 trees: the long traffic and police soaks (emulated they take minutes each, and the counts
# they check over ten minutes of chaotic driving follow the last bit of the physics library's
# arithmetic, which is built separately for each processor) and the store's kill test (it checks
# how far a writer gets between kills, which emulation slows by a factor that varies with load).
# The scripts are played by scripts/compare-arch instead, which checks that each keeps the same
# store, outcomes and exit status as on x86-64 (where ctest checks the outcomes themselves).
# The test programs run in shares here too (SG_TEST_SHARDS): emulated, a program's start costs
# more than most of its tests.
ARM64_SKIP = *TenMinutes*:*NeverEndAStepInsideABuilding*:SqliteStoreCrash.*
test-arm64: build
	@bash scripts/install-deps --arm64
	@cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DSG_DESKTOP=OFF -DSG_BENCH=OFF -DSG_TEST_SHARDS=ON -DSG_TEST_FILTER='-$(ARM64_SKIP)' >/dev/null
	@cmake --build build-arm64 -j $(JOBS)
	@cd build-arm64 && ulimit -c 0 && ctest --output-on-failure -j $(JOBS) --timeout 600 -E '^script\.'
	@JOBS=$(JOBS) bash scripts/compare-arch

test: build test-asan test-arm64
	@cd build && ctest --output-on-failure -j $(JOBS)

bench: build
	./build/bench/sg_bench

# Every fuzz target for FUZZ_SECONDS each (CI runs a short pass); see fuzz/run.
FUZZ_SECONDS ?= 60
FUZZ_SEED ?=
fuzz: deps
	@JOBS=$(JOBS) FUZZ_SEED=$(FUZZ_SEED) bash fuzz/run $(FUZZ_SECONDS)

# The save store's crash test at 1,000 kills instead of the suite's 200.
soak: build
	@cd build && SG_STORE_KILLS=1000 ./tests/backend_tests --gtest_filter='SqliteStoreCrash.*'

clean:
	rm -rf build build-asan build-arm64 build-fuzz
