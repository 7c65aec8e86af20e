#!/bin/bash
# Runs a test executable in an X server of its own, for the tests that need a display.
# usage: under_xvfb.sh TEST [ARGUMENTS...]
# Exit status 77 (skipped) when Xvfb is not installed, else the test's own.
set -u
. "$(dirname "$0")/shell_test.sh"
need_tools Xvfb
. "$(dirname "$0")/../e2e/start_xvfb.sh"
"$@"
