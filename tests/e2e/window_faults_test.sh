#!/bin/bash
# keyzone when things go wrong around it: outputs that cannot be written, two options
# naming one file, SIGTERM and SIGHUP, a display that does not answer and one that goes
# away in the middle of a run. Each ends in one line of keyzone's own and its status.
#
# usage: window_faults_test.sh PATH/TO/keyzone PATH/TO/keyzone-testprog
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -u

KEYZONE=$1
APP=$2
. "$(dirname "$0")/../common/shell_test.sh"
need_tools Xvfb xdotool

# expect_end NAME STATUS LINE: the last run's status, and its stderr exactly that one line.
expect_end() {
    local name=$1 want_status=$2 want_line=$3
    [ "$STATUS" -eq "$want_status" ] || fail "$name: status $STATUS, expected $want_status"
    local got
    got=$(cat "$TMP/stderr")
    [ "$got" = "$want_line" ] || fail "$name: stderr [$got], expected [$want_line]"
}

. "$(dirname "$0")/start_xvfb.sh"
mkdir "$TMP/empty"
cd "$TMP/empty" || exit 1

# Nothing runs when two outputs name one file.
touch "$TMP/both"
"$KEYZONE" --key-log "$TMP/both" --trace "$TMP/../$(basename "$TMP")/both" > /dev/null 2> "$TMP/stderr"
STATUS=$?
expect_end "one file twice" 125 \
    "keyzone: --key-log $TMP/both and --trace $TMP/../$(basename "$TMP")/both name the same file"

# The program ends at once (too old a VESA BIOS): its report on stdout, and the trace's
# lines could not be written.
"$KEYZONE" --machine vbe=1.1 --trace /dev/full > "$TMP/stdout" 2> "$TMP/stderr"
STATUS=$?
expect_end "trace to a full device" 127 "keyzone: /dev/full: cannot write the file (No space left on device)"
grep -q "Version du VESA 1.2 au minimum" "$TMP/stdout" || fail "the report was not printed: $(cat "$TMP/stdout")"

"$KEYZONE" --machine vbe=1.1 > /dev/full 2> "$TMP/stderr"
STATUS=$?
expect_end "stdout full" 127 "keyzone: standard output: No space left on device"

"$KEYZONE" --machine vbe=1.1 >&- 2> "$TMP/stderr"
STATUS=$?
expect_end "stdout closed" 127 "keyzone: standard output: Bad file descriptor"

# start_app ARGS...: the key echo program, which runs until Escape is released.
start_app() {
    "$APP" "$@" > "$TMP/stdout" 2> "$TMP/stderr" &
    APP_PID=$!
    WINDOW=$(timeout 20 xdotool search --sync --name '^Keyzone$' | head -1)
    [ -n "$WINDOW" ] || { fail "no window appeared: $(cat "$TMP/stderr")"; exit 1; }
    xdotool windowfocus --sync "$WINDOW"
}
finish_app() {
    wait "$APP_PID"
    STATUS=$?
    APP_PID=
}

start_app --key-log /dev/full
xdotool key 38 key Escape
finish_app
expect_end "key log to a full device" 127 "keyzone: /dev/full: cannot write the file (No space left on device)"

for signal in TERM:143 HUP:129 INT:130; do
    start_app
    kill -"${signal%%:*}" "$APP_PID"
    finish_app
    expect_end "SIG${signal%%:*}" "${signal##*:}" ""
    [ -s "$TMP/stdout" ] && fail "SIG${signal%%:*} printed the screen: $(cat "$TMP/stdout")"
done

# A display that does not answer, with no Wayland runtime directory either: one line.
env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:"$((RANDOM % 1000 + 5000))" \
    "$KEYZONE" > /dev/null 2> "$TMP/stderr"
STATUS=$?
[ "$STATUS" -eq 127 ] || fail "no display: status $STATUS, expected 127"
[ "$(wc -l < "$TMP/stderr")" -eq 1 ] || fail "no display: more than one line: $(cat "$TMP/stderr")"
grep -q "^keyzone: no display to open a window on" "$TMP/stderr" || fail "no display: $(cat "$TMP/stderr")"

# The X server goes away while the program runs: the outputs are closed, whole up to the
# last key, and one line says what happened.
start_app --key-log "$TMP/keys.log"
xdotool key 38
# Both the press and the release logged: the release may come in a later batch of events.
for _ in $(seq 60); do [ "$(wc -l < "$TMP/keys.log")" -ge 2 ] && break; sleep 0.05; done
kill -9 "$XVFB_PID"
wait "$XVFB_PID" 2> /dev/null
XVFB_PID=
finish_app
expect_end "display lost" 127 "keyzone: the connection to the display was lost"
[ "$(cat "$TMP/keys.log")" = $'1E\n9E' ] || fail "display lost: key log [$(cat "$TMP/keys.log")]"

end_test "all faults ended as they should"
