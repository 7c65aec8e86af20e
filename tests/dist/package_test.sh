#!/bin/bash
# The Debian package, made by CPack from this build as `make package` makes it, checked by
# lintian, then unpacked (never installed) into a folder and run from there: keyzone-sim on
# the unpacked picture shows the keyboard as the build tree's does, and the unpacked keyzone,
# started in an empty folder with only a recording asked for, finds its installed picture by
# itself; the unpacked keyzone-sim replays that recording there on the same picture.
#
# usage: package_test.sh BUILD_DIR VERSION PATH/TO/x_close_window
# Exit status 77 (skipped) when a tool it needs is not installed.
set -u

BUILD=$1
VERSION=$2
CLOSE_WINDOW=$3
. "$(dirname "$0")/../common/shell_test.sh"
need_tools cpack dpkg-deb dpkg-shlibdeps lintian Xvfb xdotool import convert

# Warnings lintian may give without failing the test, each with why it is accepted. None
# today; a new one is added here only with its reason.
ACCEPTED_WARNINGS=""

DEB=$TMP/keyzone_${VERSION}_$(dpkg --print-architecture).deb
if ! cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP" > "$TMP/cpack.log" 2>&1 || [ ! -f "$DEB" ]; then
    cat "$TMP/cpack.log"
    echo "FAIL: cpack made no $(basename "$DEB")"
    exit 1
fi

# lintian's errors fail the test; so does any warning that is not accepted above.
lintian --display-info "$DEB" > "$TMP/lintian.log" 2>&1
cat "$TMP/lintian.log"
grep -q "^E: " "$TMP/lintian.log" && fail "lintian found errors"
grep "^W: " "$TMP/lintian.log" | while read -r _ _ tag _; do
    case " $ACCEPTED_WARNINGS " in
    *" $tag "*) ;;
    *) echo "FAIL: lintian warning $tag is not accepted" ;;
    esac
done | tee "$TMP/refused"
[ -s "$TMP/refused" ] && FAILURES=$((FAILURES + 1))

# Its dependencies came from the executables, not from a list of ours.
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for library in libsdl2 libpng16 libx11 libc6; do
    case $DEPENDS in
    *"$library"*) ;;
    *) fail "Depends does not name $library: $DEPENDS" ;;
    esac
done
[ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "Version is not $VERSION"

ROOT=$TMP/root
dpkg-deb -x "$DEB" "$ROOT"
mkdir "$TMP/empty"
cd "$TMP/empty" || exit 1

# The unpacked keyzone-sim on the unpacked picture: the same keyboard as the build's.
"$ROOT/usr/bin/keyzone-sim" --drive "$ROOT/usr/share/keyzone" --frames 10 --snapshot "5:$TMP/unpacked.png"
STATUS=$?
[ "$STATUS" -eq 124 ] || fail "unpacked keyzone-sim: status $STATUS, expected 124 (stopped by --frames)"
"$BUILD/keyzone-sim" --drive "$BUILD" --frames 10 --snapshot "5:$TMP/built.png"
cmp -s "$TMP/unpacked.png" "$TMP/built.png" || fail "the unpacked keyzone-sim shows another screen than the build's"

# The unpacked keyzone in an empty folder: it finds the picture in ../share/keyzone beside
# itself and shows the keyboard, its keys in the key-up red, until the window is closed.
. "$(dirname "$0")/../e2e/start_xvfb.sh"
"$ROOT/usr/bin/keyzone" --record "$TMP/unpacked.keys" > "$TMP/stdout" 2> "$TMP/stderr" &
APP_PID=$!
WINDOW=$(timeout 20 xdotool search --sync --name '^Keyzone: hold Escape to quit$' | head -1)
if [ -z "$WINDOW" ]; then
    fail "the unpacked keyzone opened no window: $(cat "$TMP/stderr")"
else
    sleep 1
    kill -0 "$APP_PID" 2> /dev/null || fail "the unpacked keyzone ended at once: $(cat "$TMP/stdout")"
    import -window "$WINDOW" "$TMP/shot.png" 2> /dev/null
    convert "$TMP/shot.png" -format %c histogram:info:- | grep -qi "#FF0000" ||
        fail "the unpacked keyzone's window shows no keyboard"
    "$CLOSE_WINDOW" "$WINDOW"
    wait "$APP_PID"
    STATUS=$?
    APP_PID=
    [ "$STATUS" -eq 0 ] || fail "the unpacked keyzone: status $STATUS after the close, expected 0"
    [ -s "$TMP/stdout" ] && fail "the unpacked keyzone printed: $(cat "$TMP/stdout")"
    # Its recording, replayed where it was made: the installed picture is the one it names.
    "$ROOT/usr/bin/keyzone-sim" --keys "$TMP/unpacked.keys" --final-state "$TMP/replay.json" > /dev/null 2> "$TMP/stderr"
    STATUS=$?
    [ "$STATUS" -eq 124 ] || fail "the unpacked recording's replay: status $STATUS: $(cat "$TMP/stderr")"
    [ "$(cat "$TMP/stderr")" = "keyzone-sim: no Keyzone.pcx here: the replay takes $ROOT/usr/share/keyzone/Keyzone.pcx, the installed picture, whose checksum is the recording's" ] ||
        fail "the unpacked recording's replay said [$(cat "$TMP/stderr")]"
    grep -q '"mode": 19,' "$TMP/replay.json" || fail "the unpacked recording's replay did not show the keyboard"
fi

end_test "the package builds, passes lintian and runs unpacked"
