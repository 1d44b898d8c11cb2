# ZolViewer: the two set-up commands are `make demo` and `make test`.
#   make demo            installs what is missing, builds, plays the built-in demo show (in a
#                        window, or drawn into frames when there is no display)
#   make test            installs what is missing, builds, runs every test
#   make test SANITIZE=1 the same under AddressSanitizer + UndefinedBehaviorSanitizer
#   make install [PREFIX=/usr/local] [DESTDIR=...]   installs the player, its desktop entry,
#                        file types, icon and manual pages
#   make deb             builds a Debian package of the same (in build/)
#   make build | bench | fuzz [FUZZ_SECONDS=N] | clean

SANITIZE ?= 0
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)

ifeq ($(SANITIZE),1)
BUILD_DIR := build-sanitize
CMAKE_FLAGS := -DZOL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The leak checker leaves dynamic TLS alone: with the GL driver's threads
# still alive at exit, this compiler's runtime can read a stale dynamic-TLS
# range there and crash its own tracer after the test has passed. Our code
# keeps nothing in dlopen'ed libraries' TLS, so the check loses nothing of ours.
export ASAN_OPTIONS := detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
else
BUILD_DIR := build
# The benchmarks are compiled here too (make bench runs them from an
# optimised build of their own), so a change that breaks one is seen at once.
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOL_BENCH=ON
endif

.PHONY: all deps configure build test demo bench fuzz clean install deb

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 600

# The demo show (packed at build time into $(BUILD_DIR)/demo) plays in a window
# when there is a display (Esc leaves); without one a few of its moments are
# drawn headless (slides, a transition, pictures in motion) with its sound.
DEMO_FRAMES ?= 500,2500,4500,6500,8500,11500,12500,15000,16500,19500
DEMO_OUT := $(BUILD_DIR)/demo-frames

demo: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD_DIR)/bin/zolviewer $(BUILD_DIR)/demo/demo.zolshow; \
	else \
	  rm -rf $(DEMO_OUT) && \
	  $(BUILD_DIR)/bin/zolviewer $(BUILD_DIR)/demo/demo.zolshow -render $(DEMO_OUT) -frames $(DEMO_FRAMES) && \
	  echo "No display to play the demo on: its frames and sound are in $(abspath $(DEMO_OUT))"; \
	fi

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

deb: build
	cd $(BUILD_DIR) && cpack -G DEB
	@ls $(BUILD_DIR)/zolviewer_*.deb

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOL_TESTS=OFF -DZOL_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	bench/run build-bench/bin

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZOL_TESTS=OFF -DZOL_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	tests/fuzz/run build-fuzz/bin $(FUZZ_SECONDS)

clean:
	rm -rf build build-sanitize build-bench build-fuzz
