#!/bin/bash
# The real keyzone under Xvfb, started where there is no keyboard picture: the program
# ends in text mode with its French report, and keyzone prints that screen to the
# terminal in UTF-8 and in colour when stdout is a terminal, without colour when it is not.
#
# usage: window_report_test.sh PATH/TO/keyzone
# Exit status 77 (skipped) when Xvfb or script is not installed.
set -u

APP=$1
. "$(dirname "$0")/../common/shell_test.sh"
need_tools Xvfb script

. "$(dirname "$0")/start_xvfb.sh"
mkdir "$TMP/empty"
cd "$TMP/empty" || exit 1

# On a terminal: script gives keyzone a pseudo-terminal for stdout.
timeout 30 script -qec "$APP" /dev/null > "$TMP/tty" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "exit status $status on a terminal, expected 2 (file not found)"
tr -d '\r' < "$TMP/tty" > "$TMP/tty.txt"
ESC=$(printf '\033')
# The heading in light red (attribute 12: bright red), the detail in light magenta (13).
grep -q "${ESC}\[[0-9;]*91[0-9;]*mErreur lors de l'affichage d'une image PCX" "$TMP/tty.txt" ||
    fail "no light red heading: $(cat -v "$TMP/tty.txt" | head -3)"
grep -q "${ESC}\[[0-9;]*95[0-9;]*m(fichier:'Keyzone.pcx')" "$TMP/tty.txt" ||
    fail "no light magenta detail: $(cat -v "$TMP/tty.txt" | head -5)"
grep -q "└> " "$TMP/tty.txt" || fail "the box-drawing corner is not UTF-8"

# Into a pipe: the same text, plain.
timeout 30 "$APP" > "$TMP/plain" 2> "$TMP/stderr"
status=$?
[ "$status" -eq 2 ] || fail "exit status $status into a pipe, expected 2"
printf '%s\n' "Erreur lors de l'affichage d'une image PCX :" "└> Fichier introuvable." \
    "(fichier:'Keyzone.pcx')" > "$TMP/want"
cmp -s "$TMP/want" "$TMP/plain" || fail "plain output differs: $(cat -v "$TMP/plain")"

end_test "1 passed, 0 failed"
