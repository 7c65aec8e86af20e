#!/bin/sh
# make bench: every benchmark, against the build in $1 (and the fuzz build in $FUZZ_BUILD).
# A benchmark that cannot run on this machine (no Xvfb, no xdotool) says so and is skipped;
# one that breaks fails the whole.
set -u
BUILD=${1:-build}
WEB=${2:-build-web/site}
HERE=$(dirname "$0")
STATUS=0

run() {
    "$@"
    rc=$?
    if [ "$rc" -ne 0 ] && [ "$rc" -ne 77 ]; then
        echo "bench failed ($rc): $*"
        STATUS=1
    fi
}

# keyzone's own choice of renderer, then OpenGL (llvmpipe under Xvfb) to compare with.
run python3 "$HERE/window_bench.py" "$BUILD" --runs 7
run python3 "$HERE/window_bench.py" "$BUILD" --runs 3 --renderer opengl
# The emulation itself: a picture's display against a reference decoder, keyzone-sim idle,
# and the fuzz targets' executions (when the fuzz build is there).
run "$BUILD/tests/bench/picture_bench" 7
run sh "$HERE/sim_speed.sh" "$BUILD"
if [ -n "${FUZZ_BUILD:-}" ] && [ -x "$FUZZ_BUILD/tests/fuzz/pcx_fuzzer" ]; then
    run sh "$HERE/fuzz_speed.sh" "$FUZZ_BUILD"
fi
# The web page against the window, in one run. Its DevTools client is Debian's
# python3-websocket, installed for Debian's python3, which may not be the first on PATH.
WEB_PYTHON=python3
python3 -c "import websocket" 2> /dev/null || { [ -x /usr/bin/python3 ] && WEB_PYTHON=/usr/bin/python3; }
run "$WEB_PYTHON" "$HERE/web_bench.py" "$BUILD" "$WEB" --runs 3
if [ -f "$HERE/soak.sh" ]; then
    run sh "$HERE/soak.sh" "$BUILD"
fi
exit $STATUS
