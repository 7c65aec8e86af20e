#!/bin/bash
# keyzone when things go wrong around it: outputs that cannot be written, found at start or
# at the end, two options naming one file, SIGTERM and SIGHUP at any moment, a display that
# does not answer, one that goes away while the window is made, in the middle of a run or
# while a report is held. Each ends in one line of keyzone's own and its status, and a
# refused start leaves every file as it was.
#
# usage: window_faults_test.sh PATH/TO/keyzone PATH/TO/keyzone-testprog PATH/TO/Keyzone.pcx
# Exit status 77 (skipped) when Xvfb or xdotool is not installed.
set -u

KEYZONE=$1
APP=$2
PICTURE=$3
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../common/shell_test.sh"
need_tools Xvfb xdotool python3
TITLE='^Keyzone: hold Escape to quit$'

# expect_end NAME STATUS LINE: the last run's status, and its stderr exactly that one line.
expect_end() {
    local name=$1 want_status=$2 want_line=$3
    [ "$STATUS" -eq "$want_status" ] || fail "$name: status $STATUS, expected $want_status"
    local got
    got=$(cat "$TMP/stderr")
    [ "$got" = "$want_line" ] || fail "$name: stderr [$got], expected [$want_line]"
}

. "$HERE/start_xvfb.sh"
mkdir "$TMP/empty" "$TMP/c"
cp "$PICTURE" "$TMP/c/Keyzone.pcx"
cd "$TMP/empty" || exit 1

# A bad output is refused at once, before any other output is created or truncated, and
# so is a run with no display: every file keeps what it held.
echo keep > "$TMP/kept"
echo keep > "$TMP/kept-log"
mkdir "$TMP/folder"
for bad in "--key-log:$TMP/nodir/k:nodir/k" "--snapshot:1:$TMP/nodir/s.png:nodir/s.png" \
           "--final-state:$TMP/nodir/f.json:nodir/f.json" "--report:$TMP/nodir/r.json:nodir/r.json" \
           "--log:$TMP/nodir/l:nodir/l" "--trace:$TMP/folder:folder" "--report:$TMP/kept/r:kept/r"; do
    option=${bad%%:*}
    value=${bad#*:}
    value=${value%:*}
    timeout 10 "$KEYZONE" --record "$TMP/kept" --key-log "$TMP/kept-log" "$option" "$value" > /dev/null 2> "$TMP/stderr"
    STATUS=$?
    [ "$STATUS" -eq 125 ] || fail "$option $value: status $STATUS, expected 125 at once"
    [ "$(wc -l < "$TMP/stderr")" -eq 1 ] && grep -q "^keyzone: $option .*${bad##*:}: cannot write the file (" "$TMP/stderr" ||
        fail "$option $value: stderr [$(cat "$TMP/stderr")]"
    [ "$(cat "$TMP/kept")$(cat "$TMP/kept-log")" = keepkeep ] || fail "$option $value: an existing output was touched"
done
"$KEYZONE" --report - --key-log "$TMP/kept-log" >&- 2> "$TMP/stderr"
STATUS=$?
expect_end "--report - on a closed stdout" 125 "keyzone: --report -: standard output cannot be written (Bad file descriptor)"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$KEYZONE" --record "$TMP/kept" --key-log "$TMP/kept-log" \
    --report "$TMP/kept-report" > /dev/null 2> "$TMP/stderr"
STATUS=$?
[ "$STATUS" -eq 127 ] || fail "no display with outputs: status $STATUS"
[ "$(cat "$TMP/kept")$(cat "$TMP/kept-log")" = keepkeep ] || fail "no display: an existing output was touched"
[ -e "$TMP/kept-report" ] && fail "no display: the report was written"

# Standard output and a link to a file not there yet are names of a file too.
"$KEYZONE" --report - --final-state "$TMP/same" > "$TMP/same" 2> "$TMP/stderr"
STATUS=$?
expect_end "stdout as an output" 125 "keyzone: --final-state $TMP/same and standard output name the same file"
ln -s "$TMP/target" "$TMP/dangling"
"$KEYZONE" --snapshot "1:$TMP/dangling" --final-state "$TMP/target" > /dev/null 2> "$TMP/stderr"
STATUS=$?
expect_end "a dangling link" 125 "keyzone: --snapshot $TMP/dangling and --final-state $TMP/target name the same file"
[ -e "$TMP/target" ] && fail "a dangling link: its target was created"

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

# start_app [TITLE-REGEX] ARGS...: the key echo program, which runs until Escape is
# released, or with --keyzone the real program; WINDOW is its window once it has that name.
start_app() {
    local program=$APP title=$TITLE
    [ "${1-}" = --keyzone ] && { program=$KEYZONE; shift; }
    case ${1-} in ^*) title=$1; shift ;; esac
    "$program" "$@" > "$TMP/stdout" 2> "$TMP/stderr" &
    APP_PID=$!
    WINDOW=$(timeout 20 xdotool search --sync --name "$title" | head -1)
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

# SIGTERM as soon as keyzone catches it, and while the recording's header reads a picture
# of 2 GiB for its checksum (seconds): either way the run ends at once and cleanly, with the
# report and a recording that has its header.
caught_term() { [ $(( 0x$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2> /dev/null || echo 0) >> 14 & 1 )) -eq 1 ]; }
mkdir "$TMP/huge"
truncate -s 2G "$TMP/huge/Keyzone.pcx"
for moment in start checksum; do
    rm -f "$TMP/stop.keys" "$TMP/stop.json"
    drive=$TMP/c
    [ $moment = checksum ] && drive=$TMP/huge
    "$KEYZONE" --drive "$drive" --record "$TMP/stop.keys" --report "$TMP/stop.json" > /dev/null 2> "$TMP/stderr" &
    APP_PID=$!
    if [ $moment = start ]; then
        for _ in $(seq 2000); do caught_term "$APP_PID" && break; sleep 0.001; done
    else
        timeout 20 xdotool search --sync --name "$TITLE" > /dev/null
    fi
    kill -TERM "$APP_PID"
    SECONDS=0
    finish_app
    [ "$STATUS" -eq 143 ] || fail "SIGTERM at $moment: status $STATUS, expected 143: $(cat "$TMP/stderr")"
    [ "$SECONDS" -le 2 ] || fail "SIGTERM at $moment: keyzone took $SECONDS s to stop"
    grep -q '"end": "signal", "end_message": "ended by SIGTERM", "exit_status": 143' "$TMP/stop.json" 2> /dev/null ||
        fail "SIGTERM at $moment: report [$(cat "$TMP/stop.json" 2> /dev/null | head -3)]"
    grep -q "^# keyzone-machine " "$TMP/stop.keys" 2> /dev/null || fail "SIGTERM at $moment: the recording has no header"
    [ $moment = start ] || grep -qx "# keyzone-picture unknown" "$TMP/stop.keys" ||
        fail "SIGTERM during the checksum: $(grep picture "$TMP/stop.keys")"
done

# The report comes last and says the status keyzone exits with, whatever output failed.
"$KEYZONE" --machine vbe=1.1 --record /dev/full --report "$TMP/last.json" > /dev/null 2> "$TMP/stderr"
STATUS=$?
expect_end "a recording to a full device" 127 "keyzone: /dev/full: cannot write the file (No space left on device)"
grep -q '"exit_status": 127' "$TMP/last.json" || fail "the report's status: $(grep exit_status "$TMP/last.json")"

# A snapshot of a frame the run never reached, stopped before it: no file, one line, 127.
start_app --keyzone --drive "$TMP/c" --snapshot "100000:$TMP/never.png" --snapshot "0:$TMP/first.png"
kill -TERM "$APP_PID"
finish_app
[ "$STATUS" -eq 127 ] || fail "a frame never reached: status $STATUS, expected 127"
grep -q "^keyzone: --snapshot '100000:.*': the run was stopped in frame [0-9]*, before that frame$" "$TMP/stderr" &&
    [ "$(wc -l < "$TMP/stderr")" -eq 1 ] || fail "a frame never reached: stderr [$(cat "$TMP/stderr")]"
[ -e "$TMP/never.png" ] && fail "a frame never reached: its snapshot was written"
[ -s "$TMP/first.png" ] || fail "a frame never reached: frame 0's snapshot is missing"

# A display that does not answer, with no Wayland runtime directory either, or a Wayland
# display that is not there: one line.
for wayland in "" dead-wayland-display; do
    env -u XDG_RUNTIME_DIR -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:"$((RANDOM % 1000 + 5000))" \
        ${wayland:+WAYLAND_DISPLAY=$wayland} "$KEYZONE" > /dev/null 2> "$TMP/stderr"
    STATUS=$?
    [ "$STATUS" -eq 127 ] || fail "no display ($wayland): status $STATUS, expected 127"
    [ "$(wc -l < "$TMP/stderr")" -eq 1 ] || fail "no display ($wayland): more than one line: $(cat "$TMP/stderr")"
    grep -q "^keyzone: no display to open a window on" "$TMP/stderr" || fail "no display ($wayland): $(cat "$TMP/stderr")"
done

# The display goes while the window is being made: the server answers the connection, then
# is gone at the next request.
python3 "$HERE/x_cut_proxy.py" "$DISPLAY" "$TMP/proxy" 2> /dev/null &
PROXY_PID=$!
for _ in $(seq 100); do [ -s "$TMP/proxy" ] && break; sleep 0.05; done
DISPLAY=$(cat "$TMP/proxy") "$KEYZONE" --record "$TMP/kept" > /dev/null 2> "$TMP/stderr"
STATUS=$?
kill "$PROXY_PID"
wait "$PROXY_PID" 2> /dev/null
expect_end "display lost while the window is made" 127 "keyzone: the connection to the display was lost"
[ "$(cat "$TMP/kept")" = keep ] || fail "display lost while the window is made: the recording was touched"

# The display goes while a report is held: the program had ended, so its status and its
# outputs stand.
start_app --keyzone '^Keyzone: the program has ended' --hold --report "$TMP/held.json" --final-state "$TMP/held-state.json"
kill -9 "$XVFB_PID"
wait "$XVFB_PID" 2> /dev/null
XVFB_PID=
finish_app
[ "$STATUS" -eq 2 ] || fail "display lost while held: status $STATUS, expected the program's 2: $(cat "$TMP/stderr")"
grep -q '"end": "exit", "end_message": "the program exited with code 2", "exit_status": 2' "$TMP/held.json" ||
    fail "display lost while held: report [$(grep '"end"' "$TMP/held.json")]"
grep -q '"end": "exit"' "$TMP/held-state.json" 2> /dev/null || fail "display lost while held: no final state"
rm -f "$TMP/display"
. "$HERE/start_xvfb.sh"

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
