# Keyzone: every target does its own set-up on a fresh Debian 12 machine.
BUILD         := build
ASAN_BUILD    := build-asan
RELEASE_BUILD := build-release
FUZZ_BUILD    := build-fuzz
PACKAGE_BUILD := build-package
WEB_BUILD     := build-web
DOS_BUILD     := build-dos
WEB_SITE      := $(WEB_BUILD)/site
WEB_PORT      ?= 8000
JOBS       ?= $(shell nproc)

# The one list of Debian packages the project needs.
PACKAGES := cmake make g++ clang libclang-rt-14-dev pkg-config zlib1g-dev \
            libsdl2-dev libx11-dev libxtst-dev libpng-dev libgtest-dev console-data \
            libfreetype-dev xfonts-base xvfb xauth xdotool imagemagick netpbm python3 bc \
            desktop-file-utils appstream lintian dpkg-dev nlohmann-json3-dev \
            emscripten chromium python3-websocket g++-multilib dosbox x11-apps

# The tests and warnings as errors are off in a plain CMake build, so that a user's or a
# packager's build never fails on a warning; every target that runs tests turns both on, and
# configures again each time, so that a folder first configured by `make build` gets them.
# Every tree of make test has -Werror, the sanitizer build too: it is make test's one Debug
# build, so it is what keeps Debug free of warnings, and its instrumentation adds none.
TESTING := -DBUILD_TESTING=ON -DKEYZONE_WERROR=ON
CTEST   := ctest --output-on-failure --no-tests=error -j $(JOBS)

.PHONY: all deps configure build run test test-configure bench fuzz fuzz-build fuzz-smoke package web web-serve dos clean

all: build

deps:
	@sh tools/install-deps.sh $(PACKAGES)

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./keyzone

# The plain tree, the sanitizer tree, a Release tree (GCC warns at -O3 of things it does
# not see at -O2), and the fuzz tree for a short run.
test-configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TESTING) -DKEYZONE_DOS_BUILD=$(CURDIR)/$(DOS_BUILD)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKEYZONE_SANITIZE=ON $(TESTING)
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release $(TESTING)

test: test-configure
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(CTEST) -LE slow
	$(MAKE) fuzz-smoke
	$(MAKE) web DOS_TESTING=ON
	cd $(BUILD) && $(CTEST)
	cd $(RELEASE_BUILD) && $(CTEST) -LE slow
	cd $(DOS_BUILD) && $(CTEST)

bench: deps fuzz-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TESTING)
	cmake --build $(BUILD) -j $(JOBS)
	$(MAKE) web
	FUZZ_BUILD=$(FUZZ_BUILD) sh tests/bench/run_all.sh $(BUILD) $(WEB_SITE)

# The web page, built with Debian's Emscripten from the same rooms, with the fonts,
# Keyzone.pcx and the icon of the native build; its JavaScript optimizer finds its modules
# through NODE_PATH. The CMake tree goes in $(WEB_BUILD)/cmake, the page's own files in
# $(WEB_SITE), which is all that web-serve serves. The tree is configured again when this
# file changes, so that one configured for another folder of the page follows.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

$(WEB_BUILD)/cmake/CMakeCache.txt: Makefile | deps
	$(EMSCRIPTEN_ENV) emcmake cmake -S web -B $(WEB_BUILD)/cmake -DCMAKE_BUILD_TYPE=Release \
	    -DKEYZONE_NATIVE_BUILD=$(CURDIR)/$(BUILD) -DKEYZONE_PAGE_DIR=$(CURDIR)/$(WEB_SITE) \
	    -DKEYZONE_DOS_BUILD=$(CURDIR)/$(DOS_BUILD)

# The page offers the DOS program for download, so the DOS build comes first.
web: dos $(WEB_BUILD)/cmake/CMakeCache.txt
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD)/cmake -j $(JOBS)

web-serve: web
	@echo "Keyzone's page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_SITE) $(WEB_PORT)

# KEYZONE.EXE and Keyzone.pcx in $(DOS_BUILD): the program's rooms for a real PC running
# DOS, compiled by Debian's clang in 16-bit real mode and linked by GNU ld with our script;
# Keyzone.pcx and the records' size come from the native build. make test turns on the
# DOS build's own tests (DOSBox as the independent PC); they run from its tree.
DOS_TESTING ?= OFF

dos: build
	CC=clang CXX=clang++ cmake -S dos -B $(DOS_BUILD) -DKEYZONE_NATIVE_BUILD=$(CURDIR)/$(BUILD) \
	    -DBUILD_TESTING=$(DOS_TESTING)
	cmake --build $(DOS_BUILD) -j $(JOBS)

# The libFuzzer targets, built with clang and both sanitizers. make fuzz runs each for
# FUZZ_SECONDS on FUZZ_JOBS processes (or FUZZ_RUNS executions in all) and prints the
# executions and the findings; make fuzz-smoke is the short run.
FUZZ_SECONDS ?= 60
FUZZ_RUNS    ?=
FUZZ_JOBS    ?= $(JOBS)
FUZZ_TARGETS ?= pcx keyboard text

fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DKEYZONE_FUZZ=ON -DKEYZONE_WINDOW=OFF $(TESTING)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pcx_fuzzer keyboard_fuzzer text_fuzzer

fuzz: fuzz-build
	FUZZ_TARGETS="$(FUZZ_TARGETS)" sh tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) "$(FUZZ_SECONDS)" "$(FUZZ_RUNS)" $(FUZZ_JOBS)

fuzz-smoke: fuzz-build
	sh tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) 0 4000 4 fresh

# keyzone_<version>_<arch>.deb here, from a Release build as a packager makes it: no tests,
# no -Werror.
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DKEYZONE_DOS_BUILD=$(CURDIR)/$(PACKAGE_BUILD)/dos
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	CC=clang CXX=clang++ cmake -S dos -B $(PACKAGE_BUILD)/dos -DKEYZONE_NATIVE_BUILD=$(CURDIR)/$(PACKAGE_BUILD)
	cmake --build $(PACKAGE_BUILD)/dos -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB
	cp $(PACKAGE_BUILD)/keyzone_*.deb .

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD) $(DOS_BUILD)
