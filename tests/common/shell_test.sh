# Sourced by the shell tests (bash), right after their arguments: a scratch folder ($TMP),
# the processes they start, killed on exit when still running ($APP_PID, $XVFB_PID), and
# their failures. need_tools skips the test (77) when a tool is missing; fail counts a
# failure; end_test ends with 1 when any was counted, else prints its message.
TMP=$(mktemp -d)
XVFB_PID=
APP_PID=
FAILURES=0
cleanup() {
    [ -n "$APP_PID" ] && kill -9 "$APP_PID" 2> /dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2> /dev/null
    [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2> /dev/null
    rm -rf "$TMP"
}
trap cleanup EXIT

need_tools() {
    local tool
    for tool; do
        if ! command -v "$tool" > /dev/null; then
            echo "SKIPPED: $tool is not installed"
            exit 77
        fi
    done
}

fail() {
    echo "FAIL: $*"
    FAILURES=$((FAILURES + 1))
}

end_test() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed"
        exit 1
    fi
    echo "$1"
}
