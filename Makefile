# Keyzone: every target does its own set-up on a fresh Debian 12 machine.
BUILD      := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
WEB_BUILD  := build-web
WEB_PORT   ?= 8000
JOBS       ?= $(shell nproc)

# The one list of Debian packages the project needs.
PACKAGES := cmake make g++ clang libclang-rt-14-dev pkg-config zlib1g-dev \
            libsdl2-dev libpng-dev libgtest-dev console-data \
            xvfb xauth xdotool imagemagick netpbm python3 \
            emscripten chromium python3-websocket

.PHONY: all deps configure build run test bench fuzz fuzz-build fuzz-smoke web web-serve clean

all: build

deps:
	@sh tools/install-deps.sh $(PACKAGES)

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKEYZONE_SANITIZE=ON -DKEYZONE_WERROR=OFF

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./keyzone

test: deps $(BUILD)/CMakeCache.txt $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE slow
	$(MAKE) fuzz-smoke
	$(MAKE) web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build web
	sh tests/bench/run_all.sh $(BUILD) $(WEB_BUILD)

# The web page, built with Debian's Emscripten from the same rooms, with the fonts and
# Keyzone.pcx of the native build; its JavaScript optimizer finds its modules through
# NODE_PATH. The CMake tree goes in $(WEB_BUILD)/cmake, the page's files beside it.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

$(WEB_BUILD)/cmake/CMakeCache.txt: | deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S web -B $(WEB_BUILD)/cmake -DCMAKE_BUILD_TYPE=Release \
	    -DKEYZONE_NATIVE_BUILD=$(CURDIR)/$(BUILD) -DKEYZONE_PAGE_DIR=$(CURDIR)/$(WEB_BUILD)

web: build $(WEB_BUILD)/cmake/CMakeCache.txt
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD)/cmake -j $(JOBS)

web-serve: web
	@echo "Keyzone's page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD) $(WEB_PORT)

# The libFuzzer targets, built with clang and both sanitizers. make fuzz runs each for
# FUZZ_SECONDS on FUZZ_JOBS processes (or FUZZ_RUNS executions in all) and prints the
# executions and the findings; make fuzz-smoke is the short run.
FUZZ_SECONDS ?= 60
FUZZ_RUNS    ?=
FUZZ_JOBS    ?= $(JOBS)
FUZZ_TARGETS ?= pcx keyboard

$(FUZZ_BUILD)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DKEYZONE_FUZZ=ON -DKEYZONE_WINDOW=OFF -DKEYZONE_WERROR=OFF

fuzz-build: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pcx_fuzzer keyboard_fuzzer

fuzz: fuzz-build
	FUZZ_TARGETS="$(FUZZ_TARGETS)" sh tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) "$(FUZZ_SECONDS)" "$(FUZZ_RUNS)" $(FUZZ_JOBS)

fuzz-smoke: fuzz-build
	sh tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) 0 4000 4 fresh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
