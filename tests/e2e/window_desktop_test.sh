#!/bin/bash
# keyzone as the desktop starts it, under Xvfb: with --hold a report stays in its window,
# shown, until a key, a close or a signal, and the status is the program's, and so does the
# line of a run-time error that ended the program in graphics mode; a normal end is
# not held, and without --hold nothing waits. With --grab the keyboard is the window's while
# it has the focus (another client cannot grab it), free again once the focus goes, and
# taken back with the focus; without --grab another client can take it.
#
# usage: window_desktop_test.sh PATH/TO/keyzone PATH/TO/x_close_window PATH/TO/x_grab_keyboard DRIVE
# DRIVE is a folder that holds Keyzone.pcx. Exit status 77 (skipped) when Xvfb, xdotool or
# ImageMagick's import is not installed.
set -u

KEYZONE=$1
CLOSE_WINDOW=$2
GRAB_KEYBOARD=$3
DRIVE=$4
. "$(dirname "$0")/../common/shell_test.sh"
need_tools Xvfb xdotool import convert

. "$(dirname "$0")/start_xvfb.sh"
mkdir "$TMP/empty"
cd "$TMP/empty" || exit 1

HOLD_TITLE='^Keyzone: the program has ended \(press a key or close the window\)$'
GRAB_TITLE='^Keyzone: the keyboard is taken \(hold Escape to quit, click outside to free it\)$'

# start NAME-REGEX ARGS...: keyzone in the background, WINDOW its window once it has that
# name, focused.
start() {
    local title=$1
    shift
    "$KEYZONE" "$@" > "$TMP/stdout" 2> "$TMP/stderr" &
    APP_PID=$!
    WINDOW=$(timeout 20 xdotool search --sync --name "$title" | head -1)
    if [ -z "$WINDOW" ]; then
        fail "keyzone $*: no window named $title: $(cat "$TMP/stderr")"
        kill -9 "$APP_PID" 2> /dev/null
        APP_PID=
        return 1
    fi
    xdotool windowfocus --sync "$WINDOW"
}
# finish: waits at most 10 s for keyzone to end; STATUS is its status, or "running".
finish() {
    for _ in $(seq 200); do
        kill -0 "$APP_PID" 2> /dev/null || break
        sleep 0.05
    done
    if kill -0 "$APP_PID" 2> /dev/null; then
        STATUS=running
        kill -9 "$APP_PID"
        wait "$APP_PID" 2> /dev/null
    else
        wait "$APP_PID"
        STATUS=$?
    fi
    APP_PID=
}
still_running() {
    sleep 1
    kill -0 "$APP_PID" 2> /dev/null
}
# The window shows the report: the heading's light red (attribute 12) is on screen.
shows_report() {
    import -window "$WINDOW" "$TMP/shot.png" 2> /dev/null &&
        convert "$TMP/shot.png" -format %c histogram:info:- | grep -qi "#FF5555"
}
REPORT="(fichier:'Keyzone.pcx')"

# --hold on the missing picture's report: held until a key, a close or SIGTERM.
for ending in key close term; do
    start "$HOLD_TITLE" --hold || continue
    grep -qF "$REPORT" "$TMP/stdout" || fail "hold/$ending: the report was not printed at once: $(cat "$TMP/stdout")"
    still_running || fail "hold/$ending: keyzone did not wait"
    shows_report || fail "hold/$ending: the window does not show the report"
    case $ending in
    key) xdotool key space ;;
    close) "$CLOSE_WINDOW" "$WINDOW" ;;
    term) kill -TERM "$APP_PID" ;;
    esac
    finish
    [ "$STATUS" = 2 ] || fail "hold/$ending: status $STATUS, expected the program's 2 (file not found); stderr [$(cat "$TMP/stderr")]"
    [ "$(grep -cF "$REPORT" "$TMP/stdout")" -eq 1 ] || fail "hold/$ending: stdout [$(cat "$TMP/stdout")]"
done

# --hold on a run-time error in graphics mode (a picture cut short), where the program could
# print nothing: the window shows the error's line until a key.
mkdir "$TMP/short"
head -c 500 "$DRIVE/Keyzone.pcx" > "$TMP/short/Keyzone.pcx"
if start "$HOLD_TITLE" --hold --drive "$TMP/short"; then
    still_running || fail "hold/run-time error: keyzone did not wait"
    import -window "$WINDOW" "$TMP/shot.png" 2> /dev/null
    convert "$TMP/shot.png" -format %c histogram:info:- | grep -qi "#AAAAAA" ||
        fail "hold/run-time error: the window shows no text"
    xdotool key space
    finish
    [ "$STATUS" = 100 ] || fail "hold/run-time error: status $STATUS, expected the program's 100"
    grep -qx "Runtime error 100: read past the end of a file" "$TMP/stderr" ||
        fail "hold/run-time error: stderr [$(cat "$TMP/stderr")]"
fi

# A normal end is not held: Escape ends keyzone --hold with 0.
if start '^Keyzone: hold Escape to quit$' --hold --drive "$DRIVE"; then
    still_running || fail "hold/escape: keyzone did not find its picture: $(cat "$TMP/stdout")"
    xdotool keydown Escape
    sleep 0.2
    xdotool keyup Escape
    finish
    [ "$STATUS" = 0 ] || fail "hold/escape: status $STATUS, expected 0 at once"
fi

# Without --hold the report's window goes by itself.
"$KEYZONE" > "$TMP/stdout" 2> "$TMP/stderr" &
APP_PID=$!
finish
[ "$STATUS" = 2 ] || fail "no hold: status $STATUS, expected 2 without waiting"

# grab_answer: what another client gets when it asks for the keyboard, once keyzone had time
# to answer its focus: "AlreadyGrabbed" as soon as one try gets it, else the last answer.
grab_answer() {
    local answer
    for _ in $(seq 20); do
        sleep 0.1
        answer=$("$GRAB_KEYBOARD")
        [ "$answer" = AlreadyGrabbed ] && break
    done
    echo "$answer"
}

if start "$GRAB_TITLE" --grab --drive "$DRIVE"; then
    answer=$(grab_answer)
    [ "$answer" = AlreadyGrabbed ] || fail "grab: another client got [$answer] while keyzone had the focus"
    # The focus goes to a window of the other client: the keyboard is given back.
    answer=$("$GRAB_KEYBOARD" --focus-own-window --tries 50)
    [ "$answer" = GrabSuccess ] || fail "grab: [$answer] once keyzone had lost the focus"
    xdotool windowfocus --sync "$WINDOW"
    answer=$(grab_answer)
    [ "$answer" = AlreadyGrabbed ] || fail "grab: [$answer] once keyzone had the focus back"
    xdotool keydown Escape
    sleep 0.2
    xdotool keyup Escape
    finish
    [ "$STATUS" = 0 ] || fail "grab: status $STATUS after holding Escape, expected 0"
fi

if start '^Keyzone: hold Escape to quit$' --drive "$DRIVE"; then
    sleep 0.5
    answer=$("$GRAB_KEYBOARD")
    [ "$answer" = GrabSuccess ] || fail "no grab: another client got [$answer]"
    "$CLOSE_WINDOW" "$WINDOW"
    finish
    [ "$STATUS" = 0 ] || fail "no grab: status $STATUS after the close, expected 0"
fi

end_test "hold and grab behaved"
