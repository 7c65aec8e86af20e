# Sourced by the window tests: starts a private Xvfb and points SDL at it. Needs $TMP;
# sets XVFB_PID and DISPLAY. -displayfd lets the server pick a free display number;
# -noreset keeps lock states set before keyzone starts when their client disconnects.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3> "$TMP/display" 2> "$TMP/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$TMP/display" ] && break
    sleep 0.05
done
if [ ! -s "$TMP/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$TMP/xvfb.log"
    exit 1
fi
export DISPLAY=:$(tr -d '\n' < "$TMP/display")
export SDL_VIDEODRIVER=x11
unset WAYLAND_DISPLAY SDL_RENDER_DRIVER
# In a sanitizer build, the libraries SDL loads for the display (X11, D-Bus) keep a few
# allocations to the end, some in modules already unloaded, where no suppression can
# name them; leaks of our own are checked by every other test of that build.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
