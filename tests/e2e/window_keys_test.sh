#!/bin/bash
# keyzone's window under Xvfb, driven by real X key events: every key of a 105-key board,
# the keys whose bytes hang on modifiers or repeats, the breaks SDL sends when the window
# loses the focus, the host's lock states at power-on, the text screen printed at the end,
# closing the window and Ctrl+C. The bytes that reach the emulated keyboard are read from --key-log and
# compared with set-1 codes: for the keys sent without a prefix, the X server's evdev
# keycode less 8, which is the Linux key code and, for those keys, the set-1 make code;
# for the E0 keys and the special ones, codes typed below by hand.
#
# usage: window_keys_test.sh PATH/TO/keyzone-testprog PATH/TO/x_close_window
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -u

APP=$1
CLOSE_WINDOW=$2
. "$(dirname "$0")/../common/shell_test.sh"
need_tools Xvfb xdotool

. "$(dirname "$0")/start_xvfb.sh"

LOG=$TMP/keys.log
start_app() {
    "$APP" --key-log "$LOG" > "$TMP/stdout" 2> "$TMP/stderr" &
    APP_PID=$!
    WINDOW=$(timeout 20 xdotool search --sync --name '^Keyzone: hold Escape to quit$' | head -1)
    if [ -z "$WINDOW" ]; then
        echo "FAIL: no window named Keyzone appeared"
        cat "$TMP/stderr"
        exit 1
    fi
    xdotool windowfocus --sync "$WINDOW"
}

# Waits until the log has n lines beyond the first `seen`, at most 3 seconds.
SEEN=0
wait_lines() {
    local want=$((SEEN + $1))
    for _ in $(seq 60); do
        [ "$(wc -l < "$LOG")" -ge "$want" ] && return
        sleep 0.05
    done
}

# row NAME "XDOTOOL ARGS; XDOTOOL ARGS; ..." EXPECTED-LINE...
row() {
    local name=$1 action
    local -a actions
    IFS=';' read -ra actions <<< "$2"
    shift 2
    for action in "${actions[@]}"; do
        xdotool $action
    done
    wait_lines $#
    local got expected
    got=$(tail -n +$((SEEN + 1)) "$LOG")
    expected=$(printf '%s\n' "$@")
    if [ "$got" != "$expected" ]; then
        fail "$name: expected [$(echo $expected)] got [$(echo $got)]"
    fi
    SEEN=$(wc -l < "$LOG")
}

# Plain keys by their X keycode in the evdev keymap: Escape (9) is left for the end, 92
# and 93 are keys a PC keyboard does not have. Break codes are the make codes with bit 7 set.
PLAIN="$(seq 10 91) 94 95 96"
# E0-prefixed keys: "X-keycode make-code".
EXTENDED="
104 1C  105 1D  106 35  108 38  110 47  111 48  112 49  113 4B  114 4D  115 4F  116 50
117 51  118 52  119 53  133 5B  134 5C  135 5D
"

xdotool key Caps_Lock Num_Lock   # lock states of the host before keyzone starts
: > "$LOG"
start_app

for keycode in $PLAIN; do
    make=$((keycode - 8))
    row "keycode $keycode" "key $keycode" "$(printf '%02X' $make)" "$(printf '%02X' $((make | 0x80)))"
done
set -- $EXTENDED
while [ $# -ge 2 ]; do
    row "keycode $1" "key $1" "E0 $2" "E0 $(printf '%02X' $((0x$2 | 0x80)))"
    shift 2
done

row "Print Screen alone" "key 107" "E0 2A E0 37" "E0 B7 E0 AA"
row "Print Screen with Shift" "keydown 50; keydown 107; keyup 107; keyup 50" "2A" "E0 37" "E0 B7" "AA"
row "Print Screen with Ctrl" "keydown 105; keydown 107; keyup 107; keyup 105" "E0 1D" "E0 37" "E0 B7" "E0 9D"
row "SysRq" "keydown 64; keydown 107; keyup 107; keyup 64" "38" "54" "D4" "B8"
row "Pause" "key 127" "E1 1D 45 E1 9D C5"
row "Break" "keydown 37; keydown 127; keyup 127; keyup 37" "1D" "E0 46 E0 C6" "9D"

# Typematic repeats: the make code again for every repeat, Pause not at all.
xdotool keydown 38
sleep 1
xdotool keyup 38
xdotool keydown 127
sleep 1
xdotool keyup 127
xdotool key 39   # a marker: everything before it has been logged once it shows
wait_lines 3
REPEATS=$(tail -n +$((SEEN + 1)) "$LOG")
MAKES=$(grep -c '^1E$' <<< "$REPEATS")
EXPECTED_TAIL=$'9E\nE1 1D 45 E1 9D C5\n1F\n9F'
if [ "$MAKES" -lt 2 ] || [ "$(grep -v '^1E$' <<< "$REPEATS")" != "$EXPECTED_TAIL" ]; then
    fail "repeats: expected 1E at least twice, 9E, one Pause, the marker; got [$(echo $REPEATS)]"
fi
SEEN=$(wc -l < "$LOG")

# Focus lost with S held: SDL releases it, and the break must come before the key is up.
ROOT=$(xdotool search --maxdepth 0 --name '' 2> /dev/null | head -1)
row "break on focus loss" "keydown 40; windowfocus $ROOT" "20" "A0"
xdotool keyup 40
xdotool windowfocus --sync "$WINDOW"

row "Escape, last: the program ends" "key Escape" "01" "81"
wait "$APP_PID"
STATUS=$?
APP_PID=
[ "$STATUS" -eq 0 ] || fail "exit status after Escape: $STATUS, expected 0 ($(cat "$TMP/stderr"))"
# The program ended in text mode: its screen on stdout, no colours since it is a file.
[ "$(head -1 "$TMP/stdout")" = "FLAGS 60" ] || fail "stdout: expected FLAGS 60 (Caps and Num Lock), got [$(cat "$TMP/stdout")]"
grep -q $'\x1b' "$TMP/stdout" && fail "stdout is not a terminal but got colour codes"

# Closing the window stops the run cleanly, with nothing printed.
: > "$LOG"
start_app
"$CLOSE_WINDOW" "$WINDOW"
wait "$APP_PID"
STATUS=$?
APP_PID=
[ "$STATUS" -eq 0 ] || fail "exit status after closing the window: $STATUS, expected 0"
[ -s "$TMP/stdout" ] && fail "closing the window printed the screen: [$(cat "$TMP/stdout")]"

# Ctrl+C in the terminal stops the run cleanly, with nothing printed.
: > "$LOG"
start_app
kill -INT "$APP_PID"
wait "$APP_PID"
STATUS=$?
APP_PID=
[ "$STATUS" -eq 130 ] || fail "exit status after Ctrl+C: $STATUS, expected 130"
[ -s "$TMP/stdout" ] && fail "Ctrl+C printed the screen: [$(cat "$TMP/stdout")]"

end_test "all key rows, repeats, focus loss, lock states and every end passed"
