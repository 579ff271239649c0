# make run   builds the game, lays out its run directory and starts it there.
# make test  builds everything twice (plain, and with address and undefined-
#            behaviour sanitizers) and runs every test of both under Xvfb.
# Both install the Debian packages they need first.
# make bench-opencv  times the filters against OpenCV on one thread and
#            prints the ratios; installs OpenCV's development package first.
#
# make bench-frame [BASE=<git ref>] [BENCH_RUNS=n]
#            times the frames of a downhill race (see the README); with BASE,
#            also builds that commit in build-base/ and runs both in turn.
# make reference-pictures
#            after a change meant to alter what the player sees: runs the
#            tests and copies the pictures they drew over tests/reference_pictures.

PACKAGES := g++ make cmake pkg-config freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev \
            libgl1-mesa-dri libgtest-dev libgmock-dev libbenchmark-dev libpng-dev \
            xvfb xauth

JOBS      := $(shell nproc 2>/dev/null || echo 2)
BUILD     := build
ASAN      := build-asan
BASE_DIR  := build-base
RUN_DIR   := $(BUILD)/game/bin
XVFB      := xvfb-run -a -s "-screen 0 1280x1024x24"

SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: run test test-plain test-asan deps build build-asan bench-opencv bench-frame reference-pictures

run: build
	cd $(RUN_DIR) && ./snowvale

test: test-plain test-asan

test-plain: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN) && $(SANITIZER_ENV) $(XVFB) ctest --output-on-failure -j $(JOBS)

BENCH_RUNS ?= 3
BASE_PROGRAM := $(if $(BASE),$(BASE_DIR)/build/bench/bench_race_frame)

bench-frame: build $(if $(BASE),bench-base)
	bench/compare_race_frame.sh $(BENCH_RUNS) $(BUILD)/bench/bench_race_frame $(BASE_PROGRAM)

# The base is a commit that has the benchmark, checked out in a worktree of its own.
.PHONY: bench-base
bench-base: deps
	if [ -d $(BASE_DIR)/src ]; then git -C $(BASE_DIR)/src checkout -q --detach $(BASE); \
	else git worktree add -q --detach $(BASE_DIR)/src $(BASE); fi
	cmake -S $(BASE_DIR)/src -B $(BASE_DIR)/build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BASE_DIR)/build -j $(JOBS) --target bench_race_frame

reference-pictures: build
	-cd $(BUILD) && $(XVFB) ctest -j $(JOBS) > /dev/null
	for picture in tests/reference_pictures/*.png; do \
	  cp $(BUILD)/artefacts/$$(basename $$picture) $$picture; \
	done

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSNOWVALE_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)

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
