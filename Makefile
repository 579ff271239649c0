# make run   builds the game, lays out its run directory and starts it there.
# make test  builds everything twice (plain, and with address and undefined-
#            behaviour sanitizers) and runs every test of both under Xvfb.
# Both install the Debian packages they need first.
# make bench-opencv  times the filters against OpenCV on one thread and
#            prints the ratios; installs OpenCV's development package first.

PACKAGES := g++ make cmake pkg-config freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev \
            libgl1-mesa-dri libgtest-dev libgmock-dev libbenchmark-dev libpng-dev \
            xvfb xauth

JOBS      := $(shell nproc 2>/dev/null || echo 2)
BUILD     := build
ASAN      := build-asan
RUN_DIR   := $(BUILD)/game/bin
XVFB      := xvfb-run -a -s "-screen 0 1280x1024x24"

SANITIZER_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
                 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
                 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: run test test-plain test-asan deps build build-asan bench-opencv

run: build
	cd $(RUN_DIR) && ./snowvale

test: test-plain test-asan

test-plain: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS)

test-asan: build-asan
	cd $(ASAN) && $(SANITIZER_ENV) $(XVFB) ctest --output-on-failure -j $(JOBS)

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
