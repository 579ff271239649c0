# make run   builds the game alone, lays out its run directory and starts it there.
# make test  builds everything twice (plain, and with address and undefined-
#            behaviour sanitizers) and runs every test of both on a virtual
#            display, then plays a short round of the soak on each build
#            and gives every fuzz target its short round (make fuzz).
# make soak  plays LAN races of real games on loopback until SOAK_MINUTES (10)
#            have passed and prints each race and any game that died, with
#            its stack (see the README). SOAK_BUILD picks the build
#            (build-asan, or build for the plain one), SOAK_CPUS the cores
#            all games share (0,1), SOAK_SEED the run's choices.
#            make test plays a short round of it (SOAK_ROUND_MINUTES, 1).
# make fuzz  builds the fuzz targets with clang and libFuzzer and runs each
#            over its corpora once, then fuzzes it until FUZZ_SECONDS (30)
#            have passed: a round lasts the longer of the two. FUZZ_TARGETS
#            picks targets. New inputs collect in build-fuzz/corpus, findings in
#            build-fuzz/findings; ends with one line a target.
# make fuzz-coverage  line coverage of each target's reader over both corpora.
# make fuzz-seeds     rewrites the seed-* inputs of the kept corpora.
# make bench-opencv  times the filters against OpenCV on one thread and
#            prints the ratios; installs OpenCV's development package first.
#
# make bench-frame [BASE=<git ref>] [BENCH_RUNS=n]
#            times the frames of a downhill race (see the README); with BASE,
#            also builds that commit in build-base/ and runs both in turn.
# make bench-game [BASE=<git ref>] [BENCH_RUNS=n]
#            the real game's frame rate in such a race, the same way.
# make reference-pictures
#            after a change meant to alter what the player sees: runs the
#            picture tests and copies the pictures they drew over (or beside)
#            tests/reference_pictures, naming each file it writes.
# JOBS (default: every core) sets how many compilers and tests run at once.
# All install the Debian packages they need first.

PACKAGES := g++ make cmake pkg-config freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev \
            libgl1-mesa-dri libgtest-dev libgmock-dev libbenchmark-dev libpng-dev \
            xvfb xauth clang libclang-rt-14-dev iproute2 nftables
COVERAGE_PACKAGES := llvm

JOBS      := $(shell nproc 2>/dev/null || echo 2)
BUILD     := build
ASAN      := build-asan
BASE_DIR  := build-base
RUN_DIR   := $(BUILD)/game/bin
# A virtual display of the command's own (see the script).
WITH_DISPLAY := $(CURDIR)/tests/with_display.sh

SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

SOAK_MINUTES       := 10
SOAK_ROUND_MINUTES := 1
SOAK_BUILD         := $(ASAN)
SOAK_CPUS          := 0,1
SOAK_SEED          :=
# Every freed small block through glibc's linked bins, where a write into it
# is noticed; cores kept in each game's run folder under the build.
SOAK_ENV := $(SANITIZER_ENV) GLIBC_TUNABLES=glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0 \
            LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
# On the plain build the games run with the freed-block watch preloaded
# (tests/support/freed_block_watch.cpp): a write into freed memory by the GL
# driver, which no sanitizer sees, ends a game with its report. The games
# have no renderer threads unless LP_NUM_THREADS gives them some; those are
# stalled as a loaded machine stalls them.
soak-watch = $(if $(filter $(BUILD),$(1)),LD_PRELOAD=$(CURDIR)/$(BUILD)/tests/support/libfreed_block_watch.so \
             FREED_BLOCK_WATCH_STALL_US=2000)
SOAK_DEPENDS := $(if $(filter $(BUILD),$(SOAK_BUILD)),build,build-asan)
# $(call soak-run,<minutes>,<build>)
soak-run = mkdir -p $(2)/soak-runs && ulimit -c unlimited && cd $(2) && \
           $(SOAK_ENV) TMPDIR=$(CURDIR)/$(2)/soak-runs $(call soak-watch,$(2)) \
           taskset -c $(SOAK_CPUS) $(WITH_DISPLAY) tests/app_soak $(1) $(SOAK_SEED)

FUZZ          := build-fuzz
FUZZ_COVERAGE := build-fuzz-coverage
FUZZ_CORPUS   := tests/fuzz/corpus
# One target for each kept corpus.
FUZZ_TARGETS  := $(notdir $(wildcard $(FUZZ_CORPUS)/*))
FUZZ_SECONDS  := 30
# A small input that makes a reader allocate gigabytes is a finding (see also
# tests/fuzz/allocation_budget.cpp), and so is one that takes longer than the
# timeout, well above the slowest legal input (a MetaImage volume of 512 MiB,
# about 6 s). Small headers may legally claim large pictures, a BMP file of
# millions of rows read row by row, for one: the fuzzer favours fast inputs.
FUZZ_OPTIONS  := -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=60 -entropic_scale_per_exec_time=1
# The targets hand their inputs to the readers as files: ten times faster in memory.
FUZZ_TMPDIR   := $(firstword $(wildcard /dev/shm) /tmp)
CLANG         := CC=clang CXX=clang++
# The game-object target opens a GL window: a display, and the driver's leaks are not ours.
FUZZ_RUN      := TMPDIR=$(FUZZ_TMPDIR) LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 $(WITH_DISPLAY)

.PHONY: run game test test-plain test-asan soak soak-round deps configure build build-asan fuzz build-fuzz fuzz-coverage fuzz-seeds bench-opencv bench-frame bench-game reference-pictures

run: game
	cd $(RUN_DIR) && ./snowvale

test: test-plain test-asan soak-round fuzz

test-plain: build
	cd $(BUILD) && $(WITH_DISPLAY) ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN) && $(SANITIZER_ENV) $(WITH_DISPLAY) ctest --output-on-failure -j $(JOBS)

soak: $(SOAK_DEPENDS)
	$(call soak-run,$(SOAK_MINUTES),$(SOAK_BUILD))

# A round on each build: the sanitizers watch our code, the watch the driver.
soak-round: build build-asan
	$(call soak-run,$(SOAK_ROUND_MINUTES),$(ASAN))
	$(call soak-run,$(SOAK_ROUND_MINUTES),$(BUILD))

BENCH_RUNS ?= 3
BASE_PROGRAM := $(if $(BASE),$(BASE_DIR)/build/bench/bench_race_frame)
BASE_GAME := $(if $(BASE),$(BASE_DIR)/build/game/bin/snowvale)

bench-frame: build $(if $(BASE),bench-base)
	bench/compare_race_frame.sh $(BENCH_RUNS) $(BUILD)/bench/bench_race_frame $(BASE_PROGRAM)

bench-game: build $(if $(BASE),bench-base)
	$(WITH_DISPLAY) $(BUILD)/bench/bench_game_race $(BENCH_RUNS) $(BUILD)/game/bin/snowvale $(BASE_GAME)

# The base is a commit that has the benchmark, checked out in a worktree of its own.
.PHONY: bench-base
bench-base: deps
	if [ -d $(BASE_DIR)/src ]; then git -C $(BASE_DIR)/src checkout -q --detach $(BASE); \
	else git worktree add -q --detach $(BASE_DIR)/src $(BASE); fi
	cmake -S $(BASE_DIR)/src -B $(BASE_DIR)/build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BASE_DIR)/build -j $(JOBS) --target bench_race_frame snowvale game_data

# Picture tests have "Picture" in their names (the comparison insists on it).
# With SNOWVALE_REFRESH_PICTURES each writes what it drew to refreshed/ and
# passes, so any failure left is a real one, and nothing is copied then.
REFRESHED := $(BUILD)/artefacts/refreshed
reference-pictures: build
	rm -rf $(REFRESHED)
	cd $(BUILD) && SNOWVALE_REFRESH_PICTURES=1 $(WITH_DISPLAY) ctest --output-on-failure -j $(JOBS) -R Picture
	@written=0; for picture in $(REFRESHED)/*.png; do \
	  [ -f "$$picture" ] || continue; \
	  reference=tests/reference_pictures/$$(basename $$picture); \
	  if [ ! -f $$reference ]; then echo "added $$reference"; \
	  elif cmp -s $$picture $$reference; then continue; \
	  else echo "replaced $$reference"; fi; \
	  cp $$picture $$reference; written=$$((written + 1)); \
	done; \
	[ $$written -gt 0 ] || echo "no picture changed"

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# What the game needs and nothing else: no test program is built for it.
game: configure
	cmake --build $(BUILD) -j $(JOBS) --target snowvale game_data

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNOWVALE_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)

# The fuzzer first runs every input of both corpora, the kept one included;
# when a target fails, its kept inputs are replayed one by one, so that a
# fault once found names its file. A target's log is shown only when it fails.
fuzz: build-fuzz
	@mkdir -p $(FUZZ)/findings $(FUZZ)/logs
	@failed=; for t in $(FUZZ_TARGETS); do \
	  program=$(FUZZ)/tests/fuzz/fuzz_$$t; log=$(FUZZ)/logs/$$t.log; mkdir -p $(FUZZ)/corpus/$$t; \
	  dict=tests/fuzz/$$t.dict; [ -f $$dict ] && dict=-dict=$$dict || dict=; \
	  echo "fuzz $$t: the longer of $(FUZZ_SECONDS) s and one pass over $(FUZZ_CORPUS)/$$t and $(FUZZ)/corpus/$$t (log: $$log)"; \
	  before=$$(ls $(FUZZ)/findings | grep -c "^$$t-\(crash\|leak\|timeout\|oom\)-"); \
	  if ! $(FUZZ_RUN) $$program $(FUZZ_OPTIONS) $$dict -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	      -artifact_prefix=$(FUZZ)/findings/$$t- $(FUZZ)/corpus/$$t $(FUZZ_CORPUS)/$$t > $$log 2>&1; then \
	    tail -n 40 $$log; failed="$$failed $$t"; \
	    $(FUZZ_RUN) $$program $(FUZZ_OPTIONS) $(FUZZ_CORPUS)/$$t/* >> $$log 2>&1 || tail -n 5 $$log; \
	  fi; \
	  found=$$(( $$(ls $(FUZZ)/findings | grep -c "^$$t-\(crash\|leak\|timeout\|oom\)-") - before )); \
	  runs=$$(sed -n 's/^stat::number_of_executed_units: *//p' $$log | tail -n 1); \
	  added=$$(sed -n 's/^stat::new_units_added: *//p' $$log | tail -n 1); \
	  summary="$$summary$$(printf '\n  %-13s %10s runs %6s new inputs %3s findings' $$t "$${runs:-?}" "$${added:-?}" $$found)"; \
	done; \
	echo "fuzz summary:$$summary"; \
	if [ -n "$$failed" ]; then echo "fuzz: FOUND faults in$$failed (see $(FUZZ)/findings and $(FUZZ)/logs)"; exit 1; fi; \
	echo "fuzz: nothing found"

build-fuzz: deps
	$(CLANG) cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNOWVALE_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS) --target $(FUZZ_TARGETS:%=fuzz_%)

fuzz-coverage: PACKAGES += $(COVERAGE_PACKAGES)
fuzz-coverage: deps
	$(CLANG) cmake -S . -B $(FUZZ_COVERAGE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNOWVALE_COVERAGE=ON
	cmake --build $(FUZZ_COVERAGE) -j $(JOBS) --target $(FUZZ_TARGETS:%=fuzz_%_replay)
	tests/fuzz/coverage.sh $(FUZZ_COVERAGE) $(FUZZ_CORPUS) $(FUZZ)/corpus $(FUZZ_TARGETS)

fuzz-seeds: build
	$(BUILD)/tests/fuzz/fuzz_seeds $(FUZZ_CORPUS) data/namelist.txt

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing Debian packages:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi

bench-opencv: deps
	$(MAKE) deps PACKAGES=libopencv-dev
	cmake -S . -B build-opencv -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNOWVALE_BENCH_OPENCV=ON -DBUILD_TESTING=OFF
	cmake --build build-opencv -j $(JOBS) --target bench_filters_vs_opencv
	build-opencv/bench/bench_filters_vs_opencv
