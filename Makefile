# Two commands do all the set-up on a fresh Debian machine:
#   make run   - builds and starts the program
#   make test  - builds and runs every test (sanitizers on)
JOBS ?= $(shell nproc)
BUILD_DIR ?= build
FUZZ_RUNS ?= 1000000
# The test build compiles each library and test folder in batches of this many files.
UNITY_BATCH ?= 24
# The sanitized builds: -Og costs a fifth less to compile than -O1 and the tests run as
# fast; lld links the large sanitized programs several times faster than the default.
SANITIZED_FLAGS = -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld

.PHONY: deps run test test-tsan test-plain bench build-release build-test fuzz clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake -S . -B $(BUILD_DIR)/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_DIR)/release -j $(JOBS)

run: build-release
	@exec $(BUILD_DIR)/release/app/kvr-configurator

build-test: deps
	@cmake -S . -B $(BUILD_DIR)/test -G Ninja $(SANITIZED_FLAGS) -DSANITIZE=ON -DBUILD_TESTS=ON \
	  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=$(UNITY_BATCH) >/dev/null
	@cmake --build $(BUILD_DIR)/test -j $(JOBS)

# Prints what the run cost at the end: the slowest ten test entries, and the build's and
# the tests' wall-clock seconds (the ThreadSanitizer programs counted with the tests).
# TEST_REQUIRE_TOOLS=1 tells every test program, through CTest, that each tool the tests
# use is installed: a test that finds one missing fails rather than skips
# (tests/support/RequireTool.h).
test: deps
	@start=$$(date +%s); \
	$(MAKE) --no-print-directory build-test || exit $$?; \
	built=$$(date +%s); \
	python3 scripts/check-layers.py; layers=$$?; \
	python3 scripts/check-alone.py $(BUILD_DIR) $(JOBS); alone=$$?; \
	mkdir -p $(BUILD_DIR)/test/tmp; \
	cd $(BUILD_DIR)/test && TMPDIR=$$(pwd)/tmp NET_LOOPBACK_ONLY=1 COM_PORTS= TEST_REQUIRE_TOOLS=1 \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  bash ../../scripts/with-display.sh ctest --output-on-failure -j $(JOBS); tests=$$?; \
	cd $(CURDIR); $(MAKE) --no-print-directory test-tsan; tsan=$$?; cd $(BUILD_DIR)/test; \
	end=$$(date +%s); \
	python3 ../../scripts/slowest-tests.py . 10; \
	echo "make test: build $$((built - start)) s, tests $$((end - built)) s"; \
	[ $$layers -eq 0 ] && [ $$alone -eq 0 ] && [ $$tests -eq 0 ] && [ $$tsan -eq 0 ]

# The tests of the threaded libraries (serial library, serial ports, sockets) once more
# under ThreadSanitizer, in a build tree of those programs only: a race fails. Of the
# run-time library only the tests of its threaded parts are built there
# (tests/platform/rtl/CMakeLists.txt): threads, locks and events, and the work a long job
# runs beside its thread.
# Each program runs as CTest runs its entries (tests/support/run-entry.sh): with a
# temporary folder of its own and, where unshare may make one, a loopback of its own, so
# that the fixed ports are free whatever else the machine runs.
TSAN_TESTS = serial/test_serial platform/comm/test_platform_comm platform/net/test_platform_net \
  platform/rtl/test_platform_rtl
test-tsan: deps
	@cmake -S . -B $(BUILD_DIR)/tsan -G Ninja $(SANITIZED_FLAGS) -DSANITIZE_THREAD=ON \
	  -DBUILD_TESTS=ON -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=$(UNITY_BATCH) >/dev/null
	@cmake --build $(BUILD_DIR)/tsan -j $(JOBS) --target $(notdir $(TSAN_TESTS))
	@mkdir -p $(BUILD_DIR)/tsan/tmp
	@cd $(BUILD_DIR)/tsan && own=0; \
	if [ "$$TEST_OWN_NETWORK" != 0 ] && unshare -n sh -c 'ip link set lo up' 2>/dev/null; then own=1; fi; \
	for t in $(TSAN_TESTS); do \
	  echo "ThreadSanitizer: $$t"; \
	  TMPDIR=$$(pwd)/tmp NET_LOOPBACK_ONLY=1 COM_PORTS= TEST_REQUIRE_TOOLS=1 TSAN_OPTIONS=second_deadlock_stack=1 \
	    sh $(CURDIR)/tests/support/run-entry.sh tsan.$$(basename $$t) $$own tests/$$t --gtest_brief=1 || exit 1; \
	done

# The whole suite in a plain build: optimised with debugging information, without
# sanitizers, each source compiled on its own.
test-plain: deps
	@cmake -S . -B $(BUILD_DIR)/plain -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTS=ON \
	  -DCMAKE_UNITY_BUILD=OFF >/dev/null
	@cmake --build $(BUILD_DIR)/plain -j $(JOBS)
	@mkdir -p $(BUILD_DIR)/plain/tmp
	@cd $(BUILD_DIR)/plain && TMPDIR=$$(pwd)/tmp NET_LOOPBACK_ONLY=1 COM_PORTS= TEST_REQUIRE_TOOLS=1 \
	  bash ../../scripts/with-display.sh ctest --output-on-failure -j $(JOBS)

# Each figure runs beside its floor; the table at the end gives every figure's ratio to
# its floor. BENCH_CPU=n keeps the runs on one core (taskset). The client's long actions
# on a full day (bench/long-work.sh) take about 2 GB, a few per cent more while the day
# is printed: LONG_WORK_LOCK=FILE runs them under flock FILE.
BENCH_CPU ?=
bench: deps
	@cmake -S . -B $(BUILD_DIR)/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DBUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD_DIR)/bench -j $(JOBS)
	@rm -f $(BUILD_DIR)/bench/ratios.txt
	@for b in $(BUILD_DIR)/bench/bench/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  BENCH_RATIOS=$(abspath $(BUILD_DIR))/bench/ratios.txt $(if $(BENCH_CPU),taskset -c $(BENCH_CPU)) "$$b"; \
	done; true
	@BENCH_RATIOS=$(abspath $(BUILD_DIR))/bench/ratios.txt TMPDIR=$(abspath $(BUILD_DIR))/bench \
	  bash bench/startup.sh $(abspath $(BUILD_DIR))/bench/app/kvr-configurator || true
	@BENCH_RATIOS=$(abspath $(BUILD_DIR))/bench/ratios.txt TMPDIR=$(abspath $(BUILD_DIR))/bench BENCH_CPU=$(BENCH_CPU) \
	  bash bench/pace.sh $(abspath $(BUILD_DIR))/bench/app/kvr-configurator || true
	@BENCH_RATIOS=$(abspath $(BUILD_DIR))/bench/ratios.txt TMPDIR=$(abspath $(BUILD_DIR))/bench BENCH_CPU=$(BENCH_CPU) \
	  bash bench/long-work.sh $(abspath $(BUILD_DIR))/bench/app/kvr-configurator || true
	@echo; echo "Each figure against its floor (medians):"
	@printf '%-28s %12s   %-26s %12s %9s   %s\n' figure now floor "" ratio goal
	@cat $(BUILD_DIR)/bench/ratios.txt 2>/dev/null; true

# Each fuzz target runs FUZZ_RUNS inputs, starting from its corpus under fuzz/corpus/
# (new inputs it finds are kept in the build folder, not in the tree); inputs grow to the
# size its corpus shows (whole archive files are large, replies short). Every target
# runs even when one finds something; the end names all that did, and then fails.
fuzz:
	@bash scripts/install-deps.sh fuzz
	@cmake -S . -B $(BUILD_DIR)/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTS=OFF -DBUILD_FUZZ=ON >/dev/null
	@cmake --build $(BUILD_DIR)/fuzz -j $(JOBS) --target fuzz/all
	@bash scripts/run-fuzz.sh $(BUILD_DIR)/fuzz/fuzz fuzz/corpus $(BUILD_DIR)/fuzz/found $(FUZZ_RUNS)

clean:
	rm -rf $(BUILD_DIR)
